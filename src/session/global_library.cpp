#include "session/global_library.h"

#include "platform/db/db_error.h"
#include "platform/db/field_type.h"
#include "platform/db/query.h"
#include "platform/db/role.h"
#include "session/daily_log.h"
#include "session/library_error.h"
#include "platform/text/secret_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace r14::session {

using r14::db::Connection;
using r14::db::DbError;
using r14::db::FieldType;
using r14::db::MapRule;
using r14::db::Query;
using r14::db::SourceKind;

// The pointer does not own the module: its QObject owner, or whoever created it, frees it.
QPointer<TGlobal_Library> Global_Library;

namespace {

TGlobal_Library::EmbeddedHostInstaller& embeddedInstaller()
{
    // A function-local static exists from its first use, so an installer can be registered even
    // during another source file's static initialisation.
    static TGlobal_Library::EmbeddedHostInstaller installer;
    return installer;
}

constexpr QLatin1String kSetEmpresa("BEGIN QORVA.PKG_QORVA.SET_EMPRESA(:empresa); END;");

// The host keeps the company code as NUMBER(10): a finite number under 10^10 in magnitude.
bool isCompanyCode(double code)
{
    // 9999999999 passes and 10000000000 does not; negative codes pass too, since only the
    // magnitude is limited.
    return std::isfinite(code) && std::fabs(code) < 1e10;
}

void runSetEmpresa(Connection& connection, double code)
{
    Query q(connection);
    q.setText(kSetEmpresa);
    q.param(QStringLiteral("empresa")).setAsFloat(code);
    q.execute();
}

} // namespace

TGlobal_Library& globalLibrary()
{
    if (!Global_Library)
        throw LibraryError(QStringLiteral("the library's session module does not exist "
                                          "(the library is not loaded or LibExit was called)"));
    return *Global_Library;
}

TGlobal_Library::TGlobal_Library(QObject* owner)
    : QObject(owner)
    , m_dbxConnection(new Connection(this))
    , m_sqlConectionThreads(new Connection(this))
{
    setObjectName(QStringLiteral("Global_Library"));

    Connection& main = *m_dbxConnection;
    main.setObjectName(QStringLiteral("DBXConnection"));
    main.setTraceLabel(QStringLiteral("main"));
    main.setDriverId(QStringLiteral("Ora"));
    // Placeholders until the host's settings arrive.
    main.params().setValue(QStringLiteral("Database"), QString());
    main.params().setValue(QStringLiteral("User_Name"), QString());
    main.params().setValue(QStringLiteral("Password"), QString());
    main.setFetchSize(300);
    main.setAutoReconnect(true);
    main.addMapRule(MapRule{SourceKind::FmtBcd, 0, 38, 1, 38, FieldType::Float});
    main.addMapRule(MapRule{SourceKind::Bcd, 0, 2, 0, 0, FieldType::SmallInt});
    main.addMapRule(MapRule{SourceKind::Bcd, 3, 4, 0, 0, FieldType::SmallInt});
    main.addMapRule(MapRule{SourceKind::Bcd, 5, 8, 0, 0, FieldType::Integer});
    main.addMapRule(MapRule{SourceKind::DateTime, -1, -1, -1, -1, FieldType::DateTime});
    // m_rolePassword is still empty here, so the hook installed now makes a connect fail until
    // applyDeploymentSettings() replaces it.
    installSessionSetup();

    Connection& threads = *m_sqlConectionThreads;
    threads.setObjectName(QStringLiteral("SQLconectionThreads"));
    threads.setTraceLabel(QStringLiteral("second"));
    threads.setDriverId(QStringLiteral("Ora"));
    threads.setAutoReconnect(true);
    // This hook captures the module itself, unlike the main connection's, because it must read the
    // main connection's settings as they stand when the second one connects.
    threads.setBeforeConnect([this](Connection& c) { SQLconectionThreadsBeforeConnect(c); });

    FormCreate();
}

TGlobal_Library::~TGlobal_Library()
{
    // Close explicitly so the sessions end before the objects they belong to go.
    m_sqlConectionThreads->close();
    m_dbxConnection->close();
    // The passwords kept for reconnects end with the session. The connections go first, with
    // their copies of the settings and the session hook's; a background read of a window that
    // still holds a copy of its own (it may be logging on with it) keeps it, unwiped.
    QString password = m_dbxConnection->params().value(QStringLiteral("Password"));
    QString rolePassword = std::exchange(m_rolePassword, QString());
    delete m_sqlConectionThreads;
    delete m_dbxConnection;
    r14::text::wipeUnlessShared(password);
    r14::text::wipeUnlessShared(rolePassword);
}

// Leaves the second connection closed. The constructor calls it last; calling it later ends a
// second session that is open.
void TGlobal_Library::FormCreate()
{
    m_sqlConectionThreads->close();
}

void TGlobal_Library::setEmbeddedHostInstaller(EmbeddedHostInstaller installer)
{
    embeddedInstaller() = std::move(installer);
}

bool TGlobal_Library::applyDeploymentSettings(const QString& driverId, const QString& rolePassword)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Z0-9]*$"));
    if (!shape.match(rolePassword).hasMatch())
        throw LibraryError(QStringLiteral("the role password setting must consist of upper-case "
                                          "letters and digits only"));
    if (driverId != u"Ora" && driverId != u"ODBC" && driverId != u"SQLite")
        throw LibraryError(QStringLiteral("unknown database driver '%1'").arg(driverId));

    const bool changed = m_rolePassword != rolePassword || m_dbxConnection->driverId() != driverId;
    // An equal password keeps the copy held already, so that no second one is made; one
    // replaced is overwritten once the session hook has let go of it too, unless a copy of the
    // settings still holds it (a session opening on another thread).
    QString replaced;
    if (m_rolePassword != rolePassword)
        replaced = std::exchange(m_rolePassword, rolePassword);
    installSessionSetup();
    r14::text::wipeUnlessShared(replaced);
    if (m_dbxConnection->driverId() != driverId) {
        m_dbxConnection->close();
        m_dbxConnection->setDriverId(driverId);
    }
    if (driverId == u"SQLite" && !m_embeddedInstalled) {
        installEmbeddedHost(*m_dbxConnection);
        installEmbeddedHost(*m_sqlConectionThreads);
        m_embeddedInstalled = true;
    }
    return changed;
}

void TGlobal_Library::installEmbeddedHost(Connection& connection)
{
    const EmbeddedHostInstaller& install = embeddedInstaller();
    if (!install)
        throw LibraryError(QStringLiteral("the embedded SQLite host database is not available "
                                          "in this build"));
    install(connection);
}

void TGlobal_Library::installSessionSetup()
{
    // The hook holds what it needs by value: a second session may be opened from a copy of it
    // on another thread, and must not reach back into this object.
    m_dbxConnection->setAfterConnect(
        [password = m_rolePassword](Connection& c) { setUpSession(c, password); });
}

// Applies the same set-up as the installed hook, which calls setUpSession() directly, but with the
// password the module holds at the time of the call.
void TGlobal_Library::DBXConnectionAfterConnect(Connection& connection)
{
    setUpSession(connection, m_rolePassword);
}

void TGlobal_Library::setUpSession(Connection& connection, const QString& rolePassword)
{
    if (rolePassword.isEmpty())
        throw LibraryError(QStringLiteral("the role password is not configured: set role_password "
                                          "in r14quartos.conf or R14_ROLE_PASSWORD"));
    // The steps run in this order on each new session: role, language parameters, company. An
    // exception from one leaves the later ones undone.
    r14::db::enableRole(connection, QStringLiteral("QORVA_USER"), rolePassword);
    Query q(connection);
    q.setText(QStringLiteral("BEGIN QORVA.SET_NLS_PARAMETERS; END;"));
    q.execute();

    // Qt reads "nan" and "inf" as numbers; no company has such a code, nor one the host's
    // column cannot hold, so they count as unconvertible. Adding 0 turns -0 into 0.
    bool ok = false;
    // The text is read by the default locale's rules, from the parameters of the connection being
    // set up. "12" gives company 12; an empty text, "abc" or "12345678901" gives 0.
    double company = QLocale().toDouble(connection.params().value(QStringLiteral("DEFAULT COMPANY")), &ok);
    if (!ok || !isCompanyCode(company))
        company = 0;
    q.setText(kSetEmpresa);
    q.param(QStringLiteral("empresa")).setAsFloat(company + 0.0);
    q.execute();
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect(Connection& connection)
{
    connection.setDriverId(m_dbxConnection->driverId());
    connection.params() = m_dbxConnection->params();
    // Must follow the assignment above, which replaces the whole parameter set and would discard
    // this entry.
    connection.params().setValue(QStringLiteral("EnableBCD"), QStringLiteral("False"));
}

void TGlobal_Library::SetEmpresa(double codigo_empresa)
{
    // Refused before it reaches the session, which keeps the company it had.
    if (!isCompanyCode(codigo_empresa))
        throw LibraryError(QStringLiteral("SetEmpresa: %1 is not a company code (a finite number "
                                          "of at most 10 digits)").arg(codigo_empresa));
    // Minus zero passes the check, so it is normalised before the value is bound and copied into
    // the replay.
    const double code = codigo_empresa + 0.0;
    // Runs before the replay is registered: if the host refuses the code and this throws, further
    // sessions keep replaying the previous company.
    runSetEmpresa(*m_dbxConnection, code);
    // A second session (the report's legend reads on one while the rows load) works for the
    // same company.
    m_dbxConnection->setSessionReplay([code](Connection& c) { runSetEmpresa(c, code); });
}

void TGlobal_Library::SaveLog(const QString& msg, const QString& Nome)
{
    // Based on the executable's directory, not the working directory, so the log stays in one
    // place however the host is started. applicationDirPath() needs an existing QCoreApplication.
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("LogPDV"));
    DailyLog(folder).write(msg, Nome);
}

} // namespace r14::session
