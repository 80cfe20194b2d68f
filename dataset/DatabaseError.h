#pragma once

#include <QString>
#include <stdexcept>

namespace brovik::dataset {

// Every failure of reading the production database or the rows read from it, whichever
// layer found it; callers that only report such a failure catch this. The text is what the
// failure log and stderr show.
class DatabaseError : public std::runtime_error {
public:
    const QString& message() const { return message_; }
    // The whole account, for stderr and tooltips; the message alone where nothing more is known.
    virtual QString fullText() const { return message_; }
    // The name the failure log gives as the failure's class; the plant's tools know these.
    virtual const char* className() const = 0;

protected:
    explicit DatabaseError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

private:
    QString message_;
};

}  // namespace brovik::dataset
