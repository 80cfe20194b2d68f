/*
 * Implements the cursor over rows that a subclass loads in doOpen through appendRow. Every move
 * goes through setCurrent, which copies the stored row into the buffer, recomputes calculated
 * fields and then notifies. Field definitions must be added before rows are read, because
 * loadBuffer sizes the buffer to them. Navigating a closed dataset raises DataError.
 */
#include "dataset/Dataset.h"

#include "dataset/DataError.h"

namespace brovik::dataset {

Dataset::Dataset(QString name) : name_(std::move(name)) {}

Dataset::~Dataset() = default;

Field Dataset::field(int index) {
    if (index < 0 || index >= fieldCount())
        throw DataError(QStringLiteral("%1: field index %2 out of range").arg(name_).arg(index));
    return Field(*this, index);
}

int Dataset::fieldIndex(QStringView name) const { return names_.find(name); }

std::optional<Field> Dataset::findField(QStringView name) {
    const int i = fieldIndex(name);
    if (i < 0) return std::nullopt;
    return Field(*this, i);
}

Field Dataset::fieldByName(QStringView name) {
    const int i = fieldIndex(name);
    if (i < 0) throw DataError(QStringLiteral("%1: Field '%2' not found").arg(name_, name.toString()));
    return Field(*this, i);
}

void Dataset::open() {
    if (open_) return;
    rows_.clear();
    // open_ becomes true only after doOpen returns, so a load that throws leaves the dataset
    // closed.
    doOpen();
    open_ = true;
    if (rows_.empty()) {
        cursor_ = -1;
        eof_ = bof_ = true;
        // With no rows the buffer is all nulls, so every field reads as 0, empty text or false.
        loadBuffer();
        notifyRowChanged();
    } else {
        eof_ = false;
        setCurrent(0);
    }
}

void Dataset::close() {
    if (!open_) return;
    doClose();
    open_ = false;
    rows_.clear();
    cursor_ = -1;
    eof_ = bof_ = true;
    buffer_.assign(defs_.size(), Value{});
}

void Dataset::first() {
    if (!open_) throw DataError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name_));
    if (rows_.empty()) {
        eof_ = bof_ = true;
        notifyRowChanged();
        return;
    }
    eof_ = false;
    setCurrent(0);
}

void Dataset::next() {
    if (!open_) throw DataError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name_));
    // At the last row the cursor and buffer stay where they are and only eof is set, so no
    // notification runs.
    if (cursor_ + 1 >= recordCount()) {
        eof_ = true;
        return;
    }
    setCurrent(cursor_ + 1);
}

void Dataset::prior() {
    if (!open_) throw DataError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name_));
    if (cursor_ <= 0) {
        bof_ = true;
        return;
    }
    eof_ = false;
    setCurrent(cursor_ - 1);
}

void Dataset::addField(FieldDef def) {
    // The new field's index is the count before it is appended, so the third field added gets
    // index 2.
    names_.add(def.name, fieldCount());
    defs_.push_back(std::move(def));
    buffer_.resize(defs_.size());
}

void Dataset::clearFields() {
    defs_.clear();
    names_.clear();
    buffer_.clear();
}

void Dataset::setCurrent(int index, bool notify) {
    cursor_ = index;
    bof_ = index == 0;
    if (index >= 0) eof_ = false;
    loadBuffer();
    if (notify) notifyRowChanged();
}

void Dataset::loadBuffer() {
    if (cursor_ >= 0 && cursor_ < recordCount()) {
        buffer_ = rows_[cursor_];
        // A stored row shorter than the field list is padded with nulls. Calculated columns are
        // then reset, so a value from the previous row cannot survive into this one before
        // onCalcFields recomputes it.
        buffer_.resize(defs_.size());
        for (std::size_t i = 0; i < defs_.size(); ++i)
            if (defs_[i].calculated) buffer_[i] = Value{};
        if (onCalcFields_) onCalcFields_(*this);
    } else {
        buffer_.assign(defs_.size(), Value{});
    }
}

void Dataset::notifyRowChanged() {
    if (onRowChanged_) onRowChanged_(*this);
}

}  // namespace brovik::dataset
