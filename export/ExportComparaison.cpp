/*
 * Writes each list of a comparison as a CSV file, reusing the group export's header and line
 * builders in the layout of the comparison's kind. ContenuCSVListe builds the text of one list and
 * encodes it at the end. ExporterListeCSV refuses an empty list before writing one file.
 * EcrireListesCSV writes every list into a folder and stops at the first failure.
 */
#include "export/ExportComparaison.h"
#include "platform/EcritureFichier.h"
#include <QDir>

namespace {

QString Modele(TGenreComparaison genre)
{
    // Any kind other than pupils takes the teachers' layout.
    return genre == TGenreComparaison::Eleves ? QStringLiteral("Eleves") : QStringLiteral("Professeurs");
}

bool EstChangement(TListeComparaison liste)
{
    // Only the two change lists get the extra column.
    return liste == ChangementsClasse || liste == ChangementsIdentite;
}

} // namespace

QByteArray ContenuCSVListe(const TComparaison& comparaison, TListeComparaison liste, const TFormatCSV& format)
{
    const QString modele = Modele(comparaison.Genre);
    const bool changement = EstChangement(liste);
    QString texte;
    if (format.Entete) {
        QString ligne = EnteteCSV(modele);
        // The pupils' header already ends with a separator.
        if (changement)
            ligne += (ligne.endsWith(u';') ? QString() : QStringLiteral(";")) + QStringLiteral("Ancienne valeur");
        texte += ligne + QStringLiteral("\r\n");
    }
    for (const TLigneComparaison& l : comparaison.Listes[liste]) {
        const TPersonneComparee& p = l.Personne;
        // A person without a record gives a line with its group columns and empty person fields.
        texte += LigneCSV(modele, p.Groupe, p.SousGroupe, p.Fiche ? *p.Fiche : TUtilisateur());
        if (changement)
            texte += u';' + ChampCSV(l.AncienneValeur());
        texte += QStringLiteral("\r\n");
    }
    return EncoderCSV(texte, format.UTF8);
}

TResultatExport ExporterListeCSV(const TComparaison& comparaison, TListeComparaison liste, const TFormatCSV& format,
                                 const QString& fichier)
{
    TResultatExport r;
    const int nombre = int(comparaison.Listes[liste].size());
    // The state stays Vide and no file is written.
    if (nombre == 0) {
        r.Message = MessageRienAExporter;
        return r;
    }
    return EcrireCSV(fichier, ContenuCSVListe(comparaison, liste, format), nombre);
}

bool EcrireListesCSV(const TComparaison& comparaison, const TFormatCSV& format, const QString& dossier,
                     QString* erreur)
{
    if (!QDir().mkpath(dossier)) {
        if (erreur)
            *erreur = QStringLiteral("Impossible de créer le dossier %1").arg(QDir::toNativeSeparators(dossier));
        return false;
    }
    // Lists are written in index order. A failure returns at once: earlier files stay, and later
    // ones are not written.
    for (int i = 0; i < NbListesComparaison; ++i) {
        const auto liste = TListeComparaison(i);
        const QString nom = NomFichierListe(comparaison.Genre, liste);
        const TResultatEcriture e = EcrireDansDossier(dossier, nom, ContenuCSVListe(comparaison, liste, format));
        if (!e.Reussi) {
            if (erreur)
                *erreur = RapportEchecEcriture(QDir(dossier).filePath(nom), e);
            return false;
        }
    }
    return true;
}
