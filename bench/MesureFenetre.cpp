// plexa-bench-fenetre: the child of plexa-bench that measures the window's
// imports (see MesurerFenetre in bench/Mesure.h). A program of its own, so that
// the other measures do not load the widget libraries: their peak memory is the
// command-line tool's.
#include "bench/Mesure.h"
#include "gui/Dialogues.h"
#include "gui/FenetrePrincipale.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTimer>
#include <cstdio>

namespace {

// Every box answered at once: the imports' boxes are only counted, their
// errors kept; the file dialogs give the file to import.
class TDialoguesBanc : public IDialogues {
public:
    QString Fichier;       // the next file dialog's answer
    QStringList Erreurs;
    QString DerniereInformation;

    void Erreur(QWidget*, const QString& texte) override { Erreurs << texte; }
    void Information(QWidget*, const QString& texte) override { DerniereInformation = texte; }
    void InformationDetaillee(QWidget*, const QString& texte, const QString&) override { DerniereInformation = texte; }
    QString FichierAOuvrir(QWidget*, const QString&, const QString&, const QString&, const QString&) override
    {
        return Fichier;
    }
    QString FichierAEnregistrer(QWidget*, const QString&, const QString&, const QString&, const QString&,
                                const QString&) override
    {
        return QString();
    }
    QString Dossier(QWidget*, const QString&, const QString&) override { return QString(); }
    bool Question(QWidget*, const QString&) override { return false; }
    bool Remplacer(QWidget*, const QString&, const QStringList&) override { return false; }
    TChoixEnregistrement QuestionEnregistrer(QWidget*, const QString&) override { return NePasEnregistrer; }
    bool EditerDiscipline(TDialogueDiscipline*, TDiscco&) override { return false; }
    bool EditerReglagesComptes(TDialogueReglagesComptes*, TReglagesComptes&) override { return false; }
    void Modal(QWidget*) override {}
    QList<TProfilComptes> ProfilsComptes(QWidget*) override { return {}; }
};

// Until every event posted so far, and those they post in turn (layouts,
// paints, deferred deletions), has been handled: a zero timer fires once the
// queue is empty.
void AttendreRepos()
{
    for (int passe = 0; passe < 2; ++passe) {
        QEventLoop boucle;
        QTimer::singleShot(0, &boucle, &QEventLoop::quit);
        boucle.exec();
    }
}

struct TArgumentsFenetre {
    QString Travail, Personnels, Eleves;
};

TArgumentsFenetre LireArguments(const QStringList& arguments)
{
    TArgumentsFenetre a;
    for (qsizetype i = 0; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--travail"))
            a.Travail = arguments[i + 1];
        else if (arguments[i] == QLatin1String("--personnels"))
            a.Personnels = arguments[i + 1];
        else if (arguments[i] == QLatin1String("--eleves"))
            a.Eleves = arguments[i + 1];
    }
    return a;
}

// The menu command of that kind, its file dialog answered, timed until the window is idle.
void Importer(TFenetrePrincipale& fenetre, TDialoguesBanc& dialogues, QAction* commande, const QString& nom,
              const QString& fichier)
{
    if (fichier.isEmpty())
        return;
    dialogues.Fichier = fichier;
    dialogues.Erreurs.clear();
    dialogues.DerniereInformation.clear();
    ImprimerEtape(NomsEtapes::Fenetre(nom), Chronometrer([&](TEtapeMesuree& e) {
                      commande->trigger();
                      AttendreRepos();
                      if (!dialogues.Erreurs.isEmpty() || fenetre.ImportEnCours()) {
                          e.Etat = 1;
                          e.Message = dialogues.Erreurs.join(QStringLiteral(" / "));
                      } else {
                          e.Message = dialogues.DerniereInformation;
                      }
                  }));
}

// The offscreen platform's notes on what it cannot do (raise a window, size
// hints) say nothing of the measure: only errors go to the terminal.
void Messages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    // No display needed, and the windows are still laid out and painted.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(Messages);
    QApplication app(argc, argv);
    const TArgumentsFenetre a = LireArguments(app.arguments().mid(1));
    const QDir travail(a.Travail);
    // A data folder of the run, fresh each time (no registry, no settings), as
    // the one of the command line's measure; the window's own settings beside it.
    const QString donnees = travail.filePath(QStringLiteral("donnees-fenetre"));
    QDir(donnees).removeRecursively();
    QDir().mkpath(donnees);
    QFile::copy(QStringLiteral(PLEXA_DISCCO), donnees + QStringLiteral("/DISCCO.XML"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, travail.filePath(QStringLiteral("reglages-fenetre")));

    TDialoguesBanc dialogues;
    TFenetrePrincipale fenetre(&dialogues, donnees);
    if (!dialogues.Erreurs.isEmpty()) {
        fprintf(stderr, "plexa-bench : %s\n", qPrintable(dialogues.Erreurs.join(u'\n')));
        return 1;
    }
    fenetre.show();
    AttendreRepos();
    // Staff first, as the command line's measure: the pupils' groups are checked against it.
    Importer(fenetre, dialogues, fenetre.ActionImporterPersonnels(), NomsEtapes::Personnels, a.Personnels);
    Importer(fenetre, dialogues, fenetre.ActionImporterEleves(), NomsEtapes::Eleves, a.Eleves);
    return 0;
}
