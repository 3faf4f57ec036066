/*
 * Runs a throwaway slapd for the tests. Demarrer writes a slapd.conf into a temporary folder and
 * starts slapd in the foreground on a free loopback port. It then waits until an anonymous
 * ldapsearch answers and, when asked, adds the suffix's root entry. Client runs one command-line
 * tool under time limits and turns a failed start, a time-out or a nonzero exit into a message;
 * ldapadd and ldapsearch build on it, binding as RootDN, and LireSortie parses the search output.
 * Manque tells beforehand which programs or schemas are missing, and the destructor stops slapd.
 */
#include "ServeurLDAP.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString Slapd = QStringLiteral("/usr/sbin/slapd");
const QString Schemas = QStringLiteral("/etc/ldap/schema/");
const QString Modules = QStringLiteral("/usr/lib/ldap/");
const QString MotDePasse = QStringLiteral("secret");

// A port of 127.0.0.1 free right now, as the system hands one out; 0 when none.
quint16 PortLibre()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    // The zeroed sin_port asks bind for any port; getsockname then reads back the one the system
    // chose. Closing the socket frees it again, so the port is only free at this moment, which is
    // why Demarrer retries.
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t taille = sizeof adresse;
    quint16 port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &taille) == 0)
        port = ntohs(adresse.sin_port);
    ::close(s);
    return port;
}

// Lets a caller fail in one statement, return Echec(erreur, ...), whether or not it wants the
// message.
bool Echec(QString* erreur, const QString& texte)
{
    if (erreur)
        *erreur = texte;
    return false;
}

// ldapsearch's output without wrapping: "attr: value" or "attr:: base64", entries apart by a blank line.
QList<TEntreeLDIF> LireSortie(const QByteArray& texte)
{
    QList<TEntreeLDIF> entrees;
    TEntreeLDIF courante;
    for (const QByteArray& ligne : texte.split('\n')) {
        // A blank or comment line closes the current entry. The entry is kept only if it had a dn
        // line, so runs of blank lines or leading comments add nothing.
        if (ligne.isEmpty() || ligne.startsWith('#')) {
            if (!courante.DN.isEmpty())
                entrees << courante;
            courante = TEntreeLDIF();
            continue;
        }
        // A line without a colon carries no attribute and is skipped.
        const qsizetype deuxPoints = ligne.indexOf(':');
        if (deuxPoints < 0)
            continue;
        const QString attribut = QString::fromUtf8(ligne.left(deuxPoints));
        // A second colon right after the first marks a base64 value, which starts one byte further
        // on. For "cn: Paul", the value is " Paul", which becomes "Paul" once its leading space is
        // removed.
        const bool base64 = ligne.mid(deuxPoints + 1).startsWith(':');
        QByteArray valeur = ligne.mid(deuxPoints + (base64 ? 2 : 1));
        if (valeur.startsWith(' '))
            valeur.remove(0, 1);
        const QString texteValeur = QString::fromUtf8(base64 ? QByteArray::fromBase64(valeur) : valeur);
        if (attribut == QLatin1String("dn"))
            courante.DN = texteValeur;
        else
            courante.Attributs.append({attribut, texteValeur});
    }
    // The last entry counts even when the output does not end with a blank line.
    if (!courante.DN.isEmpty())
        entrees << courante;
    return entrees;
}

} // namespace

TServeurLDAP::TServeurLDAP(const QString& suffixe) : m_suffixe(suffixe) {}

TServeurLDAP::~TServeurLDAP()
{
    // A server that never started, or has already stopped, needs nothing. Otherwise it gets a
    // polite stop first, and a kill only after ten seconds.
    if (m_slapd.state() == QProcess::NotRunning)
        return;
    m_slapd.terminate();
    if (!m_slapd.waitForFinished(10000)) {
        m_slapd.kill();
        m_slapd.waitForFinished(5000);
    }
}

QString TServeurLDAP::Manque()
{
    QStringList manque;
    if (!QFileInfo(Slapd).isExecutable())
        manque << Slapd;
    for (const char* outil : {"ldapadd", "ldapsearch"})
        if (QStandardPaths::findExecutable(QLatin1String(outil)).isEmpty())
            manque << QLatin1String(outil);
    if (!QFileInfo::exists(Schemas + QStringLiteral("inetorgperson.schema")))
        manque << Schemas;
    if (manque.isEmpty())
        return QString();
    // Every missing item is named in one message, joined by ", "; an empty result means the server
    // can be tried.
    return QStringLiteral("serveur LDAP de test indisponible (paquets slapd et ldap-utils) : manque %1")
        .arg(manque.join(QStringLiteral(", ")));
}

bool TServeurLDAP::Demarrer(bool racine, QString* erreur)
{
    if (!m_dossier.isValid())
        return Echec(erreur, QStringLiteral("dossier temporaire impossible à créer"));
    const QString base = m_dossier.filePath(QStringLiteral("base"));
    if (!QDir().mkpath(base))
        return Echec(erreur, QStringLiteral("dossier de la base impossible à créer"));
    QString conf;
    // The schemas are included in this order, core first, since the later ones use definitions
    // from the earlier ones.
    for (const char* schema : {"core", "cosine", "inetorgperson", "nis"})
        conf += QStringLiteral("include %1%2.schema\n").arg(Schemas, QLatin1String(schema));
    conf += QStringLiteral("pidfile %1\nargsfile %2\n")
                .arg(m_dossier.filePath(QStringLiteral("slapd.pid")), m_dossier.filePath(QStringLiteral("slapd.args")));
    // Debian builds the backends as modules.
    if (QFileInfo::exists(Modules + QStringLiteral("back_mdb.la")))
        conf += QStringLiteral("modulepath %1\nmoduleload back_mdb\n").arg(Modules);
    // The rootdn and rootpw set here are the identity ldapadd and ldapsearch bind with. The
    // directory is the base folder made above.
    conf += QStringLiteral("database mdb\nmaxsize 104857600\nsuffix \"%1\"\nrootdn \"%2\"\nrootpw %3\ndirectory %4\n")
                .arg(m_suffixe, RootDN(), MotDePasse, base);
    const QString fichierConf = m_dossier.filePath(QStringLiteral("slapd.conf"));
    QFile f(fichierConf);
    if (!f.open(QIODevice::WriteOnly) || f.write(conf.toUtf8()) < 0)
        return Echec(erreur, QStringLiteral("slapd.conf impossible à écrire"));
    f.close();

    // Another process may take the port between the probe and slapd's bind: a few tries.
    for (int essai = 0; essai < 3; ++essai) {
        m_port = PortLibre();
        // -d keeps it in the foreground, so that it is this process's child to stop.
        m_slapd.setProcessChannelMode(QProcess::MergedChannels);
        m_slapd.start(Slapd, {QStringLiteral("-d"), QStringLiteral("0"), QStringLiteral("-f"), fichierConf,
                              QStringLiteral("-h"), Adresse()});
        // A failure to start is reported at once and is not retried.
        if (!m_slapd.waitForStarted(10000))
            return Echec(erreur, QStringLiteral("slapd ne démarre pas : %1").arg(m_slapd.errorString()));
        const QDeadlineTimer limite(20000);
        // Polls every 100 ms for up to 20 s. An anonymous base search with an empty base succeeds
        // as soon as slapd listens, before any entry exists. Errors are dropped here, since
        // failures are expected until then.
        while (m_slapd.state() == QProcess::Running && !limite.hasExpired()) {
            QByteArray sortie;
            if (Client(QStringLiteral("ldapsearch"),
                       {QStringLiteral("-x"), QStringLiteral("-H"), Adresse(), QStringLiteral("-b"), QString(),
                        QStringLiteral("-s"), QStringLiteral("base"), QStringLiteral("(objectClass=*)")},
                       &sortie, nullptr)) {
                if (!racine)
                    return true;
                const QString ldif = m_dossier.filePath(QStringLiteral("racine.ldif"));
                // With the suffix "dc=etablissement,dc=local", the first section is
                // "dc=etablissement" and the part after '=' is "etablissement". That text serves
                // as both dc and o of the root entry.
                const QString dc = m_suffixe.section(u',', 0, 0).section(u'=', 1);
                QFile r(ldif);
                if (!r.open(QIODevice::WriteOnly))
                    return Echec(erreur, QStringLiteral("racine.ldif impossible à écrire"));
                r.write(TexteLDIF({{m_suffixe,
                                    {{QStringLiteral("objectClass"), QStringLiteral("dcObject")},
                                     {QStringLiteral("objectClass"), QStringLiteral("organization")},
                                     {QStringLiteral("dc"), dc},
                                     {QStringLiteral("o"), dc}}}}));
                r.close();
                return ldapadd(ldif, erreur);
            }
            QThread::msleep(100);
        }
        // Running but silent after 20 s: killed and reported, with no further try.
        if (m_slapd.state() == QProcess::Running) {
            m_slapd.kill();
            m_slapd.waitForFinished(5000);
            return Echec(erreur, QStringLiteral("slapd ne répond pas sur %1").arg(Adresse()));
        }
        // slapd exited by itself, for instance when the port was taken meanwhile. The next try
        // picks a fresh port; after the third try, its output is reported.
        m_slapd.waitForFinished(1000);
        if (essai == 2)
            return Echec(erreur, QStringLiteral("slapd s'est arrêté :\n%1").arg(QString::fromUtf8(m_slapd.readAll())));
    }
    return false;
}

bool TServeurLDAP::Client(const QString& programme, const QStringList& arguments, QByteArray* sortie, QString* erreur)
{
    QProcess p;
    p.start(programme, arguments);
    if (!p.waitForStarted(10000))
        return Echec(erreur, QStringLiteral("%1 ne démarre pas : %2").arg(programme, p.errorString()));
    // A tool that runs past 60 s is killed and reported as not answering.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return Echec(erreur, QStringLiteral("%1 ne répond pas").arg(programme));
    }
    *sortie = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return Echec(erreur, QStringLiteral("%1 : code %2\n%3%4")
                                 .arg(programme)
                                 .arg(p.exitCode())
                                 .arg(QString::fromUtf8(*sortie), QString::fromUtf8(p.readAllStandardError())));
    return true;
}

bool TServeurLDAP::ldapadd(const QString& fichierLdif, QString* erreur)
{
    QByteArray sortie;
    return Client(QStringLiteral("ldapadd"),
                  {QStringLiteral("-x"), QStringLiteral("-H"), Adresse(), QStringLiteral("-D"), RootDN(),
                   QStringLiteral("-w"), MotDePasse, QStringLiteral("-f"), fichierLdif},
                  &sortie, erreur);
}

QList<TEntreeLDIF> TServeurLDAP::ldapsearch(const QString& filtre, const QStringList& attributs, QString* erreur,
                                            const QString& base, bool seulementBase)
{
    QByteArray sortie;
    // -LLL drops comments and the version line, and ldif-wrap=no keeps each value on one line, as
    // LireSortie requires. An empty base means the suffix; seulementBase narrows the scope to that
    // one entry. The attribute names go after the filter and limit what comes back.
    if (!Client(QStringLiteral("ldapsearch"),
                QStringList{QStringLiteral("-x"), QStringLiteral("-LLL"), QStringLiteral("-o"),
                            QStringLiteral("ldif-wrap=no"), QStringLiteral("-H"), Adresse(), QStringLiteral("-D"),
                            RootDN(), QStringLiteral("-w"), MotDePasse, QStringLiteral("-b"),
                            base.isEmpty() ? m_suffixe : base, QStringLiteral("-s"),
                            seulementBase ? QStringLiteral("base") : QStringLiteral("sub"), filtre}
                    + attributs,
                &sortie, erreur))
        return {};
    // A failed call returns an empty list, just like a search that matches nothing; only erreur
    // tells the two apart.
    return LireSortie(sortie);
}
