/*
 * Turns the program's arguments into a CommandLine or a CommandLineError. A single option table
 * drives three things: the parser's setup, the --help text, and the scan that decides which
 * argument follows an option as its value. Raw arguments are first decoded as UTF-8. Options are
 * then moved ahead of a "--" so that a launch argument such as "-5" stays positional, and
 * QCommandLineParser parses them. Help and version return at once; otherwise mode, --pages and the
 * ticket options are read in that order, each able to stop with an error, and the positional
 * argument is checked against the mode.
 */
#include "cli/CommandLine.h"

#include "tickets/LaunchArgument.h"
#include "tickets/LayoutWords.h"

#include <QCommandLineParser>
#include <QStringDecoder>
#include <array>

namespace brovik::cli {
namespace {

struct OptionRow {
    const char* name;
    const char* valueName;  // null for a switch
    const char* help;
};

// Rows appear in --help in this order; a row with a value name takes a value, and one without is a
// switch.
constexpr std::array kOptions{
    OptionRow{"config", "FILE", "Read the configuration from FILE instead of Alias.ini beside the program."},
    OptionRow{"tickets-csv", "FILE", "Write the sorted ticket table as CSV to FILE, without a window."},
    OptionRow{"export", "FILE.pdf", "Write the pages of the chosen layout as PDF to FILE.pdf, without a window."},
    OptionRow{"print", "PRINTER", "Send the pages of the chosen layout to the CUPS printer PRINTER, without a window."},
    OptionRow{"pages", "LIST", "Only these pages of --export or --print, such as 2,5-6."},
    OptionRow{"layout", "fluxo|centralizado|colunado", "The ticket layout (default fluxo)."},
    OptionRow{"op", "A-B", "Production orders A to B (default 1-99)."},
    OptionRow{"talao", "A-B", "Ticket numbers A to B (default 1-99999999)."},
    OptionRow{"decrescente", nullptr, "Each ticket's route in descending order."},
    OptionRow{"obs", "TEXT", "The remark printed by the flow layout (lowered, as the panel does)."},
    OptionRow{"barcode", "1..23", "The barcode standard's position in the panel's list (default 1)."},
    OptionRow{"help", nullptr, "Print this text and exit."},
    OptionRow{"version", nullptr, "Print the program's name and version and exit."},
};
// Pins the count at 13, so adding or removing a row fails to compile until this is updated too.
static_assert(kOptions.size() == 13);

// Appended after the option list by usageText.
constexpr const char* kExitStatuses =
    "Exit statuses of --tickets-csv, --export and --print:\n"
    "  0  the file was written or the job sent\n"
    "  2  bad option, bad value or missing batch argument, or FILE is the database file\n"
    "  3  the configuration file is missing, unreadable, holds a control character or a bad TIMEOUT\n"
    "  4  the batch text is not a whole number\n"
    "  5  the database could not be reached, did not answer in time, or a query failed\n"
    "  6  the batch has no production orders\n"
    "  7  the output file could not be written\n"
    "  8  the printer is unknown, disabled or does not accept jobs, or CUPS did not answer in time\n"
    "  9  written or sent, with omissions: tickets without their flow or product code, or\n"
    "     stubs without a barcode, each named on stderr\n"
    "  128+N  ended by signal N (129 HUP, 130 INT, 143 TERM): no file written, no job sent\n"
    "FILE may be - (standard output; the summary line then goes to standard error).\n";

// Matches the name without its dashes, exactly and case-sensitively. "layout=x" matches no row,
// and neither does an unknown name; both give null.
const OptionRow* findOption(QStringView name) {
    for (const OptionRow& row : kOptions)
        if (name == QLatin1String(row.name)) return &row;
    return nullptr;
}

// Every table row becomes a parser option; only rows with a value name take a value, so the rest
// are switches.
void addOptions(QCommandLineParser& parser) {
    for (const OptionRow& row : kOptions) {
        QCommandLineOption option(QString::fromLatin1(row.name), QString::fromUtf8(row.help));
        if (row.valueName) option.setValueName(QString::fromLatin1(row.valueName));
        parser.addOption(option);
    }
}

// Options first, then "--" and every argument that is no option, so that a launch
// argument beginning with "-" (a negative batch) is not taken for an option.
QStringList optionsBeforeArguments(const QStringList& arguments) {
    // QCommandLineParser::parse skips the first element as the program's name, so one is put
    // first.
    QStringList options{QStringLiteral("brovik")};
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Everything after "--" is positional, even text that begins with "--".
        if (a == u"--") {
            rest += arguments.mid(i + 1);
            break;
        }
        // The table names no short options, so -h and -v are rewritten to their long forms.
        if (a == u"-h" || a == u"-v") {
            options << (a == u"-h" ? QStringLiteral("--help") : QStringLiteral("--version"));
            continue;
        }
        // Any other argument without "--", "-5" or "-x" alike, becomes positional. For example,
        // "-5 --layout colunado" becomes "brovik --layout colunado -- -5".
        if (!a.startsWith(u"--")) {
            rest << a;
            continue;
        }
        options << a;
        const OptionRow* row = findOption(QStringView(a).mid(2));
        // Switches, unknown names and "--name=value" forms consume no following argument.
        if (!row || !row->valueName || a.contains(u'=')) continue;
        // Without its value the option must stay last, for the parser to say so.
        if (i + 1 >= arguments.size()) return options;
        // The next argument is taken as the value whatever it looks like, so "--obs -x" sets the
        // remark to "-x".
        options << arguments[++i];
    }
    return options << QStringLiteral("--") << rest;
}

// "A-B" with whole numbers; the ends may be negative only as the first character.
std::optional<std::pair<qint64, qint64>> parseRange(const QString& text) {
    // The search starts at index 1, so a leading minus is a sign. For "-3-7" the dash found is at
    // 2, giving -3 and 7. For "3--7" it is at 1, giving 3 and -7. "5" has no dash and is refused.
    const qsizetype dash = text.indexOf(u'-', 1);
    if (dash < 0) return std::nullopt;
    bool okA = false, okB = false;
    const qint64 a = text.left(dash).toLongLong(&okA);
    const qint64 b = text.mid(dash + 1).toLongLong(&okB);
    if (!okA || !okB) return std::nullopt;
    return std::make_pair(a, b);
}

CommandLineError refused(const QString& message) { return CommandLineError{message}; }

// On success it writes both ends and returns no error. The first end is raised to 1, while the
// last is taken as given, so a first end above the last passes.
std::optional<CommandLineError> readRange(const QCommandLineParser& parser, const char* name, qint64& first,
                                          qint64& last) {
    const QString v = parser.value(QLatin1String(name));
    const auto range = parseRange(v);
    if (!range) return refused(QStringLiteral("--%1 takes a range A-B, not \"%2\"").arg(QLatin1String(name), v));
    first = std::max<qint64>(range->first, 1);  // the boxes' own reading rule: below 1 reads 1
    last = range->second;
    return std::nullopt;
}

// The ticket options; sets `given` when any of them was on the command line.
std::optional<CommandLineError> readTicketOptions(const QCommandLineParser& parser, tickets::TicketOptions& o,
                                                  bool& given) {
    // Reset first, so a false value means none of these options was given.
    given = false;
    if (parser.isSet(QStringLiteral("layout"))) {
        const QString v = parser.value(QStringLiteral("layout"));
        const auto layout = tickets::layoutOfWord(v);
        if (!layout)
            return refused(QStringLiteral("--layout takes fluxo, centralizado or colunado, not \"%1\"").arg(v));
        o.layout = *layout;
        given = true;
    }
    if (parser.isSet(QStringLiteral("op"))) {
        if (auto e = readRange(parser, "op", o.op1, o.op2)) return e;
        given = true;
    }
    if (parser.isSet(QStringLiteral("talao"))) {
        if (auto e = readRange(parser, "talao", o.tl1, o.tl2)) return e;
        given = true;
    }
    if (parser.isSet(QStringLiteral("decrescente"))) {
        o.decrescente = true;
        given = true;
    }
    if (parser.isSet(QStringLiteral("obs"))) {
        o.remark = parser.value(QStringLiteral("obs")).toLower();  // the remark box lowers every letter typed
        given = true;
    }
    if (parser.isSet(QStringLiteral("barcode"))) {
        const QString v = parser.value(QStringLiteral("barcode"));
        bool ok = false;
        const int k = v.toInt(&ok);
        if (!ok || k < 1 || k > 23)
            return refused(QStringLiteral("--barcode takes a list position 1 to 23, not \"%1\"").arg(v));
        // Stored zero-based: position 1 is entry 0 and 23 is entry 22.
        o.barcodeEntry = k - 1;
        given = true;
    }
    return std::nullopt;
}

// Sets the headless mode and its target. --tickets-csv with --export is refused, and --print with
// either of them.
std::optional<CommandLineError> readMode(const QCommandLineParser& parser, CommandLine& cl) {
    const bool csv = parser.isSet(QStringLiteral("tickets-csv"));
    const bool pdf = parser.isSet(QStringLiteral("export"));
    const bool print = parser.isSet(QStringLiteral("print"));
    if (csv && pdf) return refused(QStringLiteral("--tickets-csv and --export cannot be combined"));
    if (print && (csv || pdf))
        return refused(QStringLiteral("--print cannot be combined with --tickets-csv or --export"));
    // The comma operator sets the mode and the file in one statement.
    if (csv) cl.mode = Mode::TicketsCsv, cl.outputFile = parser.value(QStringLiteral("tickets-csv"));
    if (pdf) cl.mode = Mode::ExportPdf, cl.outputFile = parser.value(QStringLiteral("export"));
    if (print) cl.mode = Mode::Print, cl.printer = parser.value(QStringLiteral("print"));
    // A printer name of only spaces is refused as missing.
    if (print && cl.printer.trimmed().isEmpty()) return refused(QStringLiteral("--print takes a printer name"));
    return std::nullopt;
}

// --pages, with the pages of --export or --print only.
std::optional<CommandLineError> readPages(const QCommandLineParser& parser, CommandLine& cl) {
    // Reads cl.mode, so it must run after readMode.
    if (!parser.isSet(QStringLiteral("pages"))) return std::nullopt;
    if (cl.mode != Mode::ExportPdf && cl.mode != Mode::Print)
        return refused(QStringLiteral("--pages needs --export FILE.pdf or --print PRINTER"));
    const QString list = parser.value(QStringLiteral("pages"));
    auto parsed = reports::PageSelection::parse(list);
    // parse returns either the selection or the reason it refused the text.
    if (const auto* why = std::get_if<QString>(&parsed))
        return refused(QStringLiteral("--pages takes a page list such as 2,5-6, not \"%1\": %2").arg(list, *why));
    cl.pages = std::get<reports::PageSelection>(parsed);
    return std::nullopt;
}

// The parser reports unknown names without dashes; a one-letter name regains "-" and a longer one
// "--", so "x" becomes "-x" and "foo" becomes "--foo".
QString unknownOption(const QString& name) { return QLatin1String(name.size() == 1 ? "-" : "--") + name; }

}  // namespace

std::variant<CommandLine, CommandLineError> parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addOptions(parser);
    // Unknown options are reported first; other failures, such as a value option given last
    // without its value, use the parser's own text.
    if (!parser.parse(optionsBeforeArguments(arguments))) {
        if (!parser.unknownOptionNames().isEmpty())
            return refused(QStringLiteral("unknown option %1").arg(unknownOption(parser.unknownOptionNames().first())));
        return refused(parser.errorText());
    }
    CommandLine cl;
    // Help is checked before version, and both return before any other option is checked, so their
    // errors never show.
    if (parser.isSet(QStringLiteral("help"))) return cl.mode = Mode::Help, cl;
    if (parser.isSet(QStringLiteral("version"))) return cl.mode = Mode::Version, cl;
    if (parser.isSet(QStringLiteral("config"))) cl.configFile = parser.value(QStringLiteral("config"));
    // readMode must come before readPages, which refuses --pages unless the mode is export or
    // print.
    if (auto e = readMode(parser, cl)) return *e;
    if (auto e = readPages(parser, cl)) return *e;
    bool ticketOptionsGiven = false;
    if (auto e = readTicketOptions(parser, cl.options, ticketOptionsGiven)) return *e;

    const QStringList positional = parser.positionalArguments();
    // At most one positional argument; the second one is named in the refusal.
    if (positional.size() > 1) return refused(QStringLiteral("unexpected argument \"%1\"").arg(positional[1]));
    if (!positional.isEmpty()) cl.launchArgument = positional.first();
    // The window may take a launch argument, but any ticket option is refused.
    if (cl.mode == Mode::Window) {
        if (ticketOptionsGiven)
            return refused(
                QStringLiteral("the ticket options need --tickets-csv FILE, --export FILE.pdf or --print PRINTER"));
        return cl;
    }
    // Every headless mode needs the batch argument.
    if (positional.isEmpty()) return refused(QStringLiteral("missing the batch argument (brovik:NUMBER)"));
    const QString rest = tickets::batchTextFromLaunchArgument(cl.launchArgument);
    // When the launch argument yields no batch text, options.batchText keeps the value it already
    // held.
    if (!rest.isEmpty()) cl.options.batchText = rest;
    return cl;
}

// The left column is padded to 40 characters. "  --layout fluxo|centralizado|colunado" is 38
// characters, so two spaces pad it and one more separates the help. leftJustified does not cut, so
// a longer left part pushes its help text further right.
QString usageText() {
    QString text = QStringLiteral(
        "Usage: brovik [options] brovik:<batch>\n"
        "Prints the production tickets of one batch. Without --tickets-csv, --export or --print it\n"
        "opens the options panel on the batch; the batch number alone works too.\n\nOptions:\n");
    for (const OptionRow& row : kOptions) {
        QString left = QStringLiteral("  --") + QLatin1String(row.name);
        if (row.valueName) left += u' ' + QLatin1String(row.valueName);
        text += left.leftJustified(40) + u' ' + QString::fromUtf8(row.help) + u'\n';
    }
    return text + u'\n' + QLatin1String(kExitStatuses);
}

std::variant<QStringList, CommandLineError> decodeArguments(const QList<QByteArray>& raw) {
    QStringList arguments;
    for (const QByteArray& bytes : raw) {
        // A fresh stateless decoder per argument, so an error or partial sequence in one argument
        // cannot carry into the next.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(bytes);
        if (utf8.hasError()) {
            QString shown;
            // char is signed here, so bytes 0x80 and above fail the first test and, like control
            // bytes, are shown as \xNN through uchar.
            for (const char c : bytes)
                shown += c >= 0x20 && c < 0x7f ? QString(QLatin1Char(c))
                                               : QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
            return CommandLineError{QStringLiteral("the argument \"%1\" is not UTF-8 text").arg(shown)};
        }
        arguments << text;
    }
    return arguments;
}

// A decoding error stops the process before any parsing happens.
std::variant<CommandLine, CommandLineError> parseCommandLine(const QList<QByteArray>& raw) {
    const auto decoded = decodeArguments(raw);
    if (const auto* error = std::get_if<CommandLineError>(&decoded)) return *error;
    return parseCommandLine(std::get<QStringList>(decoded));
}

}  // namespace brovik::cli
