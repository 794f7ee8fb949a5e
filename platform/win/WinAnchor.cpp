// Anchor block, message queue token, errors and the application object.
#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QTranslator>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/WinAccessible.h"
#include "platform/win/controls/ControlRegistry.h"
#include "platform/win/WinCore.h"
#include "platform/win/WinText.h"
#include "platform/win/WinTrayIcon.h"
#include "platform/win/pmext.h"

namespace pmwin {
namespace {

constexpr HAB theHab = 0x0001;
constexpr HMQ theHmq = 0x0001;

struct Anchor {
    int initCount = 0;
    bool queueExists = false;
    std::vector<std::string> desktopOptions;  // from WinSetDesktopOptions, for the next application
    // The application's arguments, which it keeps as long as it lives.
    std::vector<std::string> args;
    int argc = 0;
    std::vector<char*> argv;
    std::unique_ptr<QApplication> ownApp;  // only when WinInitialize made it
};

// Never destroyed: the application object of a process that ends by exit()
// while it runs (a display that went away) must not be deleted after Qt's
// own statics are gone.
Anchor& anchor()
{
    static Anchor& a = *new Anchor;
    return a;
}

QtMessageHandler previousMessageHandler = nullptr;

// Servers, containers and test runs often have no runtime directory; Qt's
// notice about it is noise to the user, who can do nothing about it.
void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    if (endOnDisplayEndNotice(message)) return;
    if (previousMessageHandler) previousMessageHandler(type, context, message);
}

// Qt's options, by name without the leading dash: QApplication's,
// QGuiApplication's and those of the X11 platform.
struct DesktopOption {
    const char* name;
    bool takesValue;
};
constexpr DesktopOption knownDesktopOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowtitle", true},
    {"qwindowicon", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"style", true},
    {"stylesheet", true},
    {"session", true},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
};

// The option's name, as Qt reads it: "--style" is "-style".
const char* desktopOptionName(PCSZ pszArg)
{
    if (!pszArg || pszArg[0] != '-') return nullptr;
    return pszArg[1] == '-' ? pszArg + 2 : pszArg + 1;
}

// A -platform or -display names the desktop without the environment.
bool desktopNamedByOptions()
{
    for (const std::string& arg : anchor().desktopOptions) {
        const char* name = desktopOptionName(arg.c_str());
        if (name && (!std::strcmp(name, "platform") || !std::strcmp(name, "display"))) return true;
    }
    return false;
}

// Qt's own texts (an entry field's context menu) in the user's language,
// where Qt's translations are installed.
void installQtTranslation()
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const std::string& language : interfaceLanguages()) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QStringLiteral("qtbase_") + QString::fromStdString(language), dir)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
        delete translator;
    }
}

void makeApplication()
{
    if (!previousMessageHandler) previousMessageHandler = qInstallMessageHandler(filterMessages);
    prepareDisplayConnection();
    static char name[] = "horaveld";
    Anchor& a = anchor();
    a.args = a.desktopOptions;
    a.argv.assign(1, name);
    for (std::string& arg : a.args) a.argv.push_back(arg.data());
    a.argc = static_cast<int>(a.argv.size());
    a.argv.push_back(nullptr);
    a.ownApp = std::make_unique<QApplication>(a.argc, a.argv.data());
    QApplication::setApplicationName("Horaveld");
    QGuiApplication::setDesktopFileName("horaveld");
    installQtTranslation();
    tuneDisplayConnection();
}

void connectSessionEnd()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    static const char* const receiverName = "pmwin.sessionEnd";
    if (!app || app->findChild<QObject*>(receiverName, Qt::FindDirectChildrenOnly)) return;
    auto* receiver = new QObject(app);
    receiver->setObjectName(receiverName);
    QObject::connect(app, &QGuiApplication::commitDataRequest, receiver,
                     [](QSessionManager&) { saveAllApplications(); });
}

// The desktop may still hold events for the application (a pointer move,
// say) that name its input devices, which end with it: they are delivered
// while both exist, or the next application object would receive them.
void deliverPendingDesktopEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

HAB currentHab()
{
    return anchor().initCount > 0 ? theHab : NULLHANDLE;
}

}  // namespace pmwin

using namespace pmwin;

BOOL WinDesktopAvailable(void)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || desktopNamedByOptions()) return TRUE;
    for (const char* var : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(var);
        if (value && *value) return TRUE;
    }
    return FALSE;
}

ULONG WinQueryDesktopOption(PCSZ pszArg)
{
    const char* name = desktopOptionName(pszArg);
    if (!name) return 0;
    for (const char* joined : {"style=", "stylesheet="})
        if (!std::strncmp(name, joined, std::strlen(joined))) return 1;
    for (const DesktopOption& option : knownDesktopOptions)
        if (!std::strcmp(name, option.name)) return option.takesValue ? 2 : 1;
    return 0;
}

void WinSetDesktopOptions(ULONG cArgs, const PCSZ* apszArgs)
{
    anchor().desktopOptions.assign(apszArgs, apszArgs + cArgs);
}

HAB WinInitialize(ULONG)
{
    Anchor& a = anchor();
    if (a.initCount > 0) {
        ++a.initCount;
        return theHab;
    }
    if (!QCoreApplication::instance()) {
        if (!WinDesktopAvailable()) {
            setLastError(PMERR_NOT_IN_A_PM_SESSION);
            return NULLHANDLE;
        }
        makeApplication();
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        setLastError(PMERR_NOT_IN_A_PM_SESSION);
        return NULLHANDLE;
    }
    a.initCount = 1;
    lastErrorRecord() = 0;
    registerFrameClasses();
    registerMenuClass();
    registerTrayIconClass();
    registerBuiltinControls();
    connectSessionEnd();
    useScreenColormap();
    trackPointer();
    installAccessibleFactory();
    return theHab;
}

BOOL WinTerminate(HAB hab)
{
    Anchor& a = anchor();
    if (hab != theHab || a.initCount == 0) return FALSE;
    if (--a.initCount > 0) return TRUE;
    destroyAllWindows();
    stopAllTimers();
    forgetTimeChangeTargets();
    releaseAllPresSpaces();
    releaseAllResources();
    flushGraveyard();
    if (a.ownApp) deliverPendingDesktopEvents();
    clearQueue();
    a.queueExists = false;
    a.ownApp.reset();
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG)
{
    Anchor& a = anchor();
    if (hab != theHab || a.initCount == 0) {
        setLastError(PMERR_NOT_IN_A_PM_SESSION);
        return NULLHANDLE;
    }
    if (a.queueExists) {
        setLastError(PMERR_MSG_QUEUE_ALREADY_EXISTS);
        return NULLHANDLE;
    }
    a.queueExists = true;
    return theHmq;
}

BOOL WinDestroyMsgQueue(HMQ hmq)
{
    Anchor& a = anchor();
    if (hmq != theHmq || !a.queueExists) {
        setLastError(PMERR_INVALID_HMQ);
        return FALSE;
    }
    a.queueExists = false;
    clearQueue();
    return TRUE;
}

ERRORID WinGetLastError(HAB)
{
    ERRORID err = lastErrorRecord();
    lastErrorRecord() = 0;
    return err;
}

HAB WinQueryAnchorBlock(HWND hwnd)
{
    if (isPseudoParent(hwnd)) return currentHab();
    return findWindow(hwnd) ? currentHab() : NULLHANDLE;
}
