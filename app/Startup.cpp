#include "app/Startup.h"

#include "app/BrovikApplication.h"
#include "app/FailureLogPath.h"
#include "app/ReportPreview.h"
#include "app/TForm1.h"
#include "app/TKelHandleException.h"
#include "dataset/Format.h"
#include "config/AliasConfiguration.h"
#include "tickets/CupsConnection.h"
#include "tickets/EndSignals.h"
#include "tickets/TicketSession.h"

#include <QFileInfo>
#include <memory>

namespace brovik::app {
namespace {

QString aliasIniPath(const WindowArguments& arguments) {
    return arguments.configFile.value_or(
        config::defaultAliasIniPath(QFileInfo(config::executablePath()).absolutePath()));
}

// The data module's creation: regional settings, then the configuration, then the data
// the run works on. Null when the configuration file is missing.
std::unique_ptr<tickets::TicketSession> createDataModule(TForm1& form, TKelHandleException& logger,
                                                         const WindowArguments& arguments) {
    dataset::fmt::applyRegionalSettings();
    const std::optional<config::AliasSettings> settings = config::readAliasSettings(aliasIniPath(arguments));
    if (!settings) return nullptr;
    // A TIMEOUT that is no bound fails each run, which says why; printing keeps the default.
    tickets::cups::setAnswerBound(config::answerBoundOf(*settings).value_or(firebird::kDefaultAnswerBound));
    auto session = std::make_unique<tickets::TicketSession>(*settings);
    logger.setCloseConnections([s = session.get()] { s->closeConnections(); });
    form.setTicketSession(session.get());
    return session;
}

}  // namespace

int runWindow(int argc, char** argv, const WindowArguments& arguments) {
    // The logger comes first, so that no failure of any later step escapes it.
    TKelHandleException logger(failureLogPath(config::executablePath()));

    // No scaling: the window keeps its design pixel sizes on any screen.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    BrovikApplication application(argc, argv);

    // Declared before the window, so the data outlives it.
    std::unique_ptr<tickets::TicketSession> session;
    TForm1 form(arguments.launchArgument);
    ReportPreview preview(&form);
    form.setReportPreview(&preview);
    form.show();

    session = createDataModule(form, logger, arguments);
    if (!session) return 0;
    // A signal closes the window as its close button would, previews and connections with it.
    tickets::end_signals::onSignal([&form](int) {
        QMetaObject::invokeMethod(
            &form, [&form] { form.close(); }, Qt::QueuedConnection);
    });
    const int status = application.exec();
    tickets::end_signals::onSignal({});
    logger.setCloseConnections({});
    const int signal = tickets::end_signals::received();
    return signal ? 128 + signal : status;
}

}  // namespace brovik::app
