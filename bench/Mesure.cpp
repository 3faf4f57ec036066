#include "bench/Mesure.h"
#include "app/Session.h"
#include "bench/Generation.h"
#include "export/ExportCSV.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

double TMesure::TotalMurMs() const
{
    double t = 0;
    for (const auto& [nom, e] : Etapes)
        t += e.MurMs;
    return t;
}

double TMesure::TotalCpuMs() const
{
    double t = 0;
    for (const auto& [nom, e] : Etapes)
        t += e.CpuMs;
    return t;
}

qint64 TMesure::OctetsSortie() const
{
    const auto it = Etapes.find(QStringLiteral("export"));
    return it == Etapes.end() ? 0 : it->second.Octets;
}

namespace {

const QString Donnees = QStringLiteral("donnees");
const QString Sorties = QStringLiteral("sorties");

// One line a step, tab-separated; the message on one line.
void ImprimerEtape(const char* nom, const TEtapeMesuree& e)
{
    QString message = e.Message;
    message.replace(u'\n', QStringLiteral(" / ")).replace(u'\t', u' ');
    printf("%s\t%.3f\t%.3f\t%d\t%lld\t%s\n", nom, e.MurMs, e.CpuMs, e.Etat, static_cast<long long>(e.Octets),
           message.toUtf8().constData());
    fflush(stdout);
}

template <typename F>
TEtapeMesuree Chronometrer(F etape)
{
    TEtapeMesuree e;
    QElapsedTimer chrono;
    const double cpu = TempsCpuMs();
    chrono.start();
    etape(e);
    e.MurMs = double(chrono.nsecsElapsed()) / 1e6;
    e.CpuMs = cpu < 0 ? -1 : TempsCpuMs() - cpu;
    return e;
}

} // namespace

TMesure Mesurer(const QString& dossierTravail, const TDemandeMesure& demande)
{
    QStringList args{QStringLiteral("--mesurer"), QStringLiteral("--travail"), dossierTravail};
    if (!demande.Personnels.isEmpty())
        args << QStringLiteral("--personnels") << demande.Personnels;
    if (!demande.Eleves.isEmpty())
        args << QStringLiteral("--eleves") << demande.Eleves;
    if (demande.PrenomsEnPlus > 0)
        args << QStringLiteral("--prenoms") << QString::number(demande.PrenomsEnPlus);
    if (!demande.FichierPrenoms.isEmpty())
        args << QStringLiteral("--fichier-prenoms") << demande.FichierPrenoms;
    if (demande.SansAccents)
        args << QStringLiteral("--sans-accents") << QStringLiteral("1");
    if (demande.MemoireMaxMo > 0)
        args << QStringLiteral("--memoire-max") << QString::number(demande.MemoireMaxMo);
    TMesure m;
    m.Processus = Executer(QCoreApplication::applicationFilePath(), args, demande.DelaiSecondes);
    for (const QByteArray& ligne : m.Processus.Sortie.split('\n')) {
        const QList<QByteArray> champs = ligne.split('\t');
        if (champs.size() < 6)
            continue;
        TEtapeMesuree& e = m.Etapes[QString::fromUtf8(champs[0])];
        e.MurMs = champs[1].toDouble();
        e.CpuMs = champs[2].toDouble();
        e.Etat = champs[3].toInt();
        e.Octets = champs[4].toLongLong();
        e.Message = QString::fromUtf8(champs[5]);
    }
    return m;
}

int ExecuterMesure(const QStringList& arguments)
{
    QString travail, personnels, eleves, fichierPrenoms;
    int prenoms = 0;
    bool sansAccents = false;
    for (qsizetype i = 0; i + 1 < arguments.size(); i += 2) {
        const QString& cle = arguments[i];
        const QString& valeur = arguments[i + 1];
        if (cle == QLatin1String("--travail"))
            travail = valeur;
        else if (cle == QLatin1String("--personnels"))
            personnels = valeur;
        else if (cle == QLatin1String("--eleves"))
            eleves = valeur;
        else if (cle == QLatin1String("--prenoms"))
            prenoms = valeur.toInt();
        else if (cle == QLatin1String("--fichier-prenoms"))
            fichierPrenoms = valeur;
        else if (cle == QLatin1String("--sans-accents"))
            sansAccents = valeur == QLatin1String("1");
        else if (cle == QLatin1String("--memoire-max"))
            LimiterMemoire(valeur.toLongLong() << 20);
    }
    const QDir dossier(travail);
    dossier.mkpath(Sorties);

    TSession session;
    if (fichierPrenoms.isEmpty()) {
        session.Demarrer(TDossiersDonnees{DossierAvecSeparateur(dossier.filePath(Donnees)), QString()});
    } else {
        // The table beside a link to the list, in a folder of this run's own.
        const QString donnees = dossier.filePath(QStringLiteral("donnees-prenoms"));
        QDir(donnees).removeRecursively();
        dossier.mkpath(donnees);
        QFile::copy(QStringLiteral(PLEXA_DISCCO), donnees + QStringLiteral("/DISCCO.XML"));
        QFile::link(QFileInfo(fichierPrenoms).absoluteFilePath(), donnees + QStringLiteral("/PrenomsAccentues.TXT"));
        ImprimerEtape("demarrage", Chronometrer([&](TEtapeMesuree& e) {
                          e.Message = session.Demarrer(TDossiersDonnees{DossierAvecSeparateur(donnees), QString()});
                      }));
    }
    if (sansAccents)
        session.Options.AccentuerPrenoms = false;
    // A long list is made before the clock starts, as the program reads it at start-up.
    const QStringList liste = prenoms > 0 ? ListePrenomsLongue(prenoms) : session.Prenoms;
    const TContexteImport ctx = session.Contexte([&liste] { return liste; });

    const auto importer = [&](const char* nom, const QString& fichier, bool estPersonnels) {
        if (fichier.isEmpty())
            return;
        ImprimerEtape(nom, Chronometrer([&](TEtapeMesuree& e) {
                          const TResultatImport r = estPersonnels ? session.ImporterFichierPersonnels(ctx, fichier)
                                                                  : session.ImporterFichierEleves(ctx, fichier);
                          e.Etat = r.Etat;
                          e.Message = r.Message;
                      }));
    };
    importer("personnels", personnels, true);
    importer("eleves", eleves, false);

    QStringList fichiers;
    TEtapeMesuree exports = Chronometrer([&](TEtapeMesuree& e) {
                      for (int i = 0; i < session.NoeudEtablissement->NombreEnfants(); ++i) {
                          const TNoeud* groupe = session.NoeudEtablissement->Enfant(i);
                          if (!GroupeExportable(groupe))
                              continue;
                          const QString fichier = dossier.filePath(Sorties + QStringLiteral("/%1.CSV").arg(i));
                          const TResultatExport r =
                              ExporterCSV(groupe, FormatCSV(session.Options), fichier);
                          if (r.Etat != TResultatExport::Reussi)
                              e.Etat = 1;
                          fichiers << fichier;
                      }
                  });
    for (const QString& f : fichiers)
        exports.Octets += QFileInfo(f).size();
    exports.Message = QStringLiteral("%1 groupes").arg(fichiers.size());
    ImprimerEtape("export", exports);
    return 0;
}

bool PreparerDossierMesure(const QString& dossierTravail)
{
    const QDir dossier(dossierTravail);
    dossier.mkpath(Donnees);
    const QString copie = dossier.filePath(Donnees + QStringLiteral("/DISCCO.XML"));
    return QFileInfo::exists(copie) || QFile::copy(QStringLiteral(PLEXA_DISCCO), copie);
}
