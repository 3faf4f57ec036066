/*
 * Builds the CSV exports of the directory tree and the text of a person's detail box.
 * PourChaqueLigne walks a top-level group, or one level-2 sub-group, and hands each finished line
 * (the header first when asked) to a callback. TexteCSV gathers those lines as text, while
 * ContenuCSV encodes each one straight into bytes: UTF-8 with its mark, or Windows-1252. The
 * category read from the group's name picks both the header and the columns that follow the seven
 * common ones. ExporterCSV and ExporterDansDossier check that a node is exportable before writing,
 * and report through TResultatExport. The detail text fills a per-category format, then appends
 * the person's structure lines.
 */
#include "export/ExportCSV.h"
#include "directory/Nomenclatures.h"
#include "platform/CodePage.h"
#include "platform/EcritureFichier.h"
#include "platform/IdentiteFichier.h"
#include "text/TexteASCII.h"
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringEncoder>
#include <QStringList>
#include <algorithm>

// Declared extern in the header, so the comparison export refuses an empty list with the very same
// text.
const QString MessageRienAExporter = QStringLiteral("Il n'y a pas d'utilisateurs à exporter !");

namespace {

// The byte-order mark that opens a UTF-8 file.
constexpr char MarqueUtf8[] = "\xEF\xBB\xBF";

// Autre takes any group name that none of the tests below recognises.
enum class TCategorie { Eleves, Professeurs, Administration, Autre };

// A group named "?" gets the teachers' layout and header; every unrecognised name gets Autre.
TCategorie CategorieDe(const QString& texte)
{
    if (MemeTexte(texte, QStringLiteral("Eleves")))
        return TCategorie::Eleves;
    if (MemeTexte(texte, QStringLiteral("Professeurs")) || MemeTexte(texte, QStringLiteral("?")))
        return TCategorie::Professeurs;
    if (MemeTexte(texte, QStringLiteral("Administration")))
        return TCategorie::Administration;
    return TCategorie::Autre;
}

QString EnteteCategorie(TCategorie categorie)
{
    // Autre yields an empty string, and PourChaqueLigne then writes no header at all.
    switch (categorie) {
    case TCategorie::Eleves:
        // The trailing ";" and the unaccented "Prenom 3" are what users' spreadsheets expect.
        return QStringLiteral("Groupe primaire;Groupe secondaire;Titre;Prénom;Nom;Date de naissance;"
                              "Numéro;Prénom 2;Prenom 3;Prénoms;");
    case TCategorie::Professeurs:
        return QStringLiteral("Groupe primaire;Groupe secondaire;Titre;Prénom;Nom;Date de naissance;"
                              "Numéro;Fonction;Grade;Classes");
    case TCategorie::Administration:
        return QStringLiteral("Groupe primaire;Groupe secondaire;Titre;Prénom;Nom;Date de naissance;"
                              "Numéro;Fonction;Grade");
    case TCategorie::Autre:
        break;
    }
    return QString();
}

// One look at each character: fields are short, four searches cost more.
bool ChampSimple(const QString& valeur, QChar separateur)
{
    // The separator's code unit is read once, so the lambda compares plain integers. An empty
    // value holds none of the four characters and counts as simple.
    const char16_t s = separateur.unicode();
    return std::none_of(valeur.cbegin(), valeur.cend(), [s](QChar c) {
        const char16_t u = c.unicode();
        return u == s || u == u'"' || u == u'\r' || u == u'\n';
    });
}

} // namespace

// Example with ";": the value a"b;c becomes "a""b;c", its quote doubled and the whole wrapped in
// quotes. A simple value is appended as it stands.
void AjouterChampCSV(QString& texte, const QString& valeur, QChar separateur)
{
    if (ChampSimple(valeur, separateur)) {
        texte += valeur;
        return;
    }
    texte += u'"';
    for (QChar c : valeur) {
        if (c == u'"')
            texte += u'"';
        texte += c;
    }
    texte += u'"';
}

namespace {

// One person's line, appended without its line end; written field by field, so
// that a large group costs no list nor copy per person.
void AjouterLigne(QString& texte, TCategorie categorie, const QString& groupe, const QString& sousGroupe,
                  const TUtilisateur& u)
{
    // Pointers to the person's strings and the two group texts, so that no string is copied per
    // person. A missing record is never passed here.
    const QString* communs[] = {&groupe, &sousGroupe, &u.Titre, &u.Prenom, &u.Nom, &u.DateNaissance, &u.ID};
    const QString* eleves[] = {&u.Prenom2, &u.Prenom3, &u.Prenom123};
    const QString* administration[] = {&u.Fonction, &u.Grade};
    const QString* professeurs[] = {&u.Fonction, &u.Grade, &u.Groupes};
    // premier is taken by value on each call. The first call starts the line with no separator;
    // each later call begins with ";".
    const auto ajouter = [&texte](auto& champs, bool premier) {
        for (const QString* c : champs) {
            if (!premier)
                texte += u';';
            premier = false;
            AjouterChampCSV(texte, *c);
        }
    };
    ajouter(communs, true);
    if (categorie == TCategorie::Eleves)
        ajouter(eleves, false);
    else if (categorie == TCategorie::Administration)
        ajouter(administration, false);
    else
        ajouter(professeurs, false);
}

// Replaces each "%s" of the format, in order, by the next value.
QString Remplir(const QString& format, const QStringList& valeurs)
{
    // The format is read one character at a time, and a "%s" pair is consumed as one step. Values
    // past the end of the list give empty text, and surplus values are ignored. A "%" without "s"
    // is copied as is. Inserted values are never scanned again, so a "%s" inside a value stays as
    // written.
    QString r;
    qsizetype suivant = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('%') && i + 1 < format.size() && format[i + 1] == QLatin1Char('s')) {
            r += suivant < valeurs.size() ? valeurs[suivant] : QString();
            ++suivant;
            ++i;
        } else {
            r += format[i];
        }
    }
    return r;
}

} // namespace

QString ChampCSV(const QString& valeur)
{
    // The CSV export's own separator, ";".
    return ChampCSVAvec(valeur, u';');
}

QString ChampCSVAvec(const QString& valeur, QChar separateur)
{
    // A simple value is returned as it is, and no new string is built.
    if (ChampSimple(valeur, separateur))
        return valeur;
    QString r;
    AjouterChampCSV(r, valeur, separateur);
    return r;
}

TFormatCSV FormatCSV(const TOptions& options)
{
    return TFormatCSV{options.AjouterEnteteCSV, options.ExportCSVUTF8};
}

namespace {

// The file's lines in order, each with its end, made in one text that serves
// them all: the header when asked, then one per person with a record.
template <typename F>
int PourChaqueLigne(const TNoeud* noeud, bool entete, F ecrire)
{
    // A null node gives zero lines, and not even the header is written.
    if (!noeud)
        return 0;
    int compte = 0;
    QString ligne;
    // A sub-group is written as its group writes it, alone.
    const bool seul = noeud->Niveau() == 2;
    const TNoeud* groupe = seul ? noeud->Parent() : noeud;
    // A name outside the four categories cannot come from the imports; it gets
    // the teachers' layout and no header, since no header fits it.
    const TCategorie categorie = CategorieDe(groupe->Texte());
    if (entete && categorie != TCategorie::Autre) {
        ligne = EnteteCategorie(categorie) + QStringLiteral("\r\n");
        ecrire(ligne);
    }
    // A whole group runs through every child: with 3 sub-groups, i goes from 0 to 2. A lone
    // sub-group runs only through its parent's child at its own rank.
    const int premier = seul ? noeud->Rang() : 0;
    const int dernier = seul ? premier : groupe->NombreEnfants() - 1;
    for (int i = premier; i <= dernier; ++i) {
        const TNoeud* sousGroupe = groupe->Enfant(i);
        for (int j = 0; j < sousGroupe->NombreEnfants(); ++j) {
            const TUtilisateur* u = sousGroupe->Enfant(j)->Utilisateur();
            if (!u)
                continue; // a student still waiting for its record
            // Only persons with a record are counted; the header is not.
            ++compte;
            ligne.resize(0); // its room serves every line
            AjouterLigne(ligne, categorie, groupe->Texte(), sousGroupe->Texte(), *u);
            // The fields carry no line end of their own, so CR LF is added here for every line.
            ligne += QLatin1String("\r\n");
            ecrire(ligne);
        }
    }
    return compte;
}

} // namespace

QString TexteCSV(const TNoeud* noeud, bool entete, int* nombre)
{
    QString texte;
    // The callback appends each line, whose buffer PourChaqueLigne then reuses for the next.
    const int compte = PourChaqueLigne(noeud, entete, [&texte](const QString& ligne) { texte += ligne; });
    // nombre is optional: a null pointer skips the count.
    if (nombre)
        *nombre = compte;
    return texte;
}

QByteArray ContenuCSV(const TNoeud* noeud, const TFormatCSV& format, int* nombre)
{
    // Each line goes into the file's bytes as it is made: the whole text is never held twice.
    QByteArray octets = format.UTF8 ? QByteArray(MarqueUtf8) : QByteArray();
    // The choice of encoding is made per line. The mark is already in place, so a UTF-8 export of
    // nothing still holds three bytes.
    const int compte = PourChaqueLigne(noeud, format.Entete, [&octets, &format](const QString& ligne) {
        if (format.UTF8)
            AjouterUtf8(octets, ligne);
        else
            CodePage::AjouterWindows1252(octets, ligne);
    });
    if (nombre)
        *nombre = compte;
    return octets;
}

QString EnteteCSV(const QString& modele)
{
    return EnteteCategorie(CategorieDe(modele));
}

QString LigneCSV(const QString& modele, const QString& groupe, const QString& sousGroupe, const TUtilisateur& u)
{
    QString r;
    AjouterLigne(r, CategorieDe(modele), groupe, sousGroupe, u);
    return r;
}

void AjouterUtf8(QByteArray& octets, QStringView texte)
{
    // The array grows by the encoder's worst case for this text. The text is encoded straight into
    // that new room, and the array is then cut back to the bytes actually written; appendToBuffer
    // returns the position just past the last one. The encoder is fresh on each call and carries
    // nothing over.
    QStringEncoder utf8(QStringEncoder::Utf8);
    const qsizetype avant = octets.size();
    octets.resize(avant + utf8.requiredSpace(texte.size()));
    octets.truncate(utf8.appendToBuffer(octets.data() + avant, texte) - octets.constData());
}

QByteArray EncoderCSV(const QString& texte, bool utf8)
{
    // The mark tells spreadsheets and ENT importers the encoding; it is there even before no line.
    return utf8 ? QByteArray(MarqueUtf8) + texte.toUtf8() : CodePage::VersWindows1252(texte);
}

namespace {
// Names Windows keeps for its devices, whatever follows a dot and letter case:
// "CON.CSV" opens the console there.
bool NomReserveWindows(QString base)
{
    // Windows drops the spaces and dots that end a name before it looks.
    while (base.endsWith(u' ') || base.endsWith(u'.'))
        base.chop(1);
    // The comparison ignores ASCII case: "con", after the loop above, becomes "CON" and is
    // reserved.
    base = MajusculesASCII(base);
    static const QStringList reserves{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (reserves.contains(base))
        return true;
    // Exactly four characters: COM or LPT, then 1 to 9 or a superscript ¹, ² or ³. "COM10" and
    // "COM0" do not match.
    return base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))
           && QStringLiteral("123456789\u00B9\u00B2\u00B3").contains(base[3]);
}
} // namespace

QString NomFichierValide(const QString& texte)
{
    // Only the whole text "?" is replaced; a "?" inside a longer name becomes "_" below.
    if (texte == QLatin1String("?"))
        return QStringLiteral("Autres");
    QString nom = texte;
    for (QChar& c : nom)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c < u' ')
            c = u'_';
    // Only the part before the first dot is tested, and the "_" goes just before that dot.
    // "aux.csv" becomes "aux_.csv"; "NUL" becomes "NUL_".
    const qsizetype point = nom.indexOf(u'.');
    if (NomReserveWindows(nom.left(point < 0 ? nom.size() : point)))
        nom.insert(point < 0 ? nom.size() : point, u'_');
    return nom;
}

QString NomFichierGroupe(const QString& texte)
{
    return NomFichierValide(texte) + QStringLiteral(".CSV");
}

bool GroupeExportable(const TNoeud* noeud)
{
    // A sub-group passes with any child, even one without a record. Its file then holds only the
    // header, and the count is 0.
    if (noeud && noeud->Niveau() == 2)
        return noeud->NombreEnfants() >= 1;
    return NombreUtilisateurs(noeud) >= 1;
}

TResultatExport ExporterCSV(const TNoeud* noeud, const TFormatCSV& format, const QString& fichier)
{
    TResultatExport r;
    // State Vide with the message, and no file is touched.
    if (!GroupeExportable(noeud)) {
        r.Etat = TResultatExport::Vide;
        r.Message = MessageRienAExporter;
        return r;
    }
    int nombre = 0;
    // The content is built once; its person count goes into the result message.
    const QByteArray contenu = ContenuCSV(noeud, format, &nombre);
    return EcrireCSV(fichier, contenu, nombre);
}

QString MessageImpossibleEcrire(const QString& cible, const QString& raison)
{
    // The reason goes on its own line only when it is not empty.
    return QStringLiteral("Impossible d'écrire ") + cible + (raison.isEmpty() ? QString() : u'\n' + raison);
}

QString RefusFichierLu(const QStringList& cibles, const QStringList& lus)
{
    // The identities of the read files are computed once, then each target is compared against
    // them. The first target that matches is the one named.
    QList<TIdentiteFichier> identites;
    for (const QString& f : lus)
        identites << IdentiteFichier(f);
    for (const QString& c : cibles)
        if (identites.contains(IdentiteFichier(c)))
            return QStringLiteral("Le fichier %1 est lu par cette commande : l'export ne le remplace pas.")
                .arg(QDir::toNativeSeparators(c));
    return QString();
}

QString NombreUtilisateurs(int nombre)
{
    return (nombre < 2 ? QStringLiteral("%1 utilisateur") : QStringLiteral("%1 utilisateurs")).arg(nombre);
}

TResultatExport EcrireCSV(const QString& fichier, const QByteArray& contenu, int nombre)
{
    TResultatExport r;
    // On failure, Nombre stays 0 and the message gives the native path and the reason.
    if (const TResultatEcriture e = EcrireFichierAtomique(fichier, contenu); !e.Reussi) {
        r.Etat = TResultatExport::Echec;
        r.Message = MessageImpossibleEcrire(QDir::toNativeSeparators(fichier), RaisonEchecEcriture(e));
        return r;
    }
    r.Etat = TResultatExport::Reussi;
    r.Nombre = nombre;
    r.Message = QStringLiteral("Exportation CSV terminée !\n") + NombreUtilisateurs(nombre);
    return r;
}

QList<TFichierDossier> FichiersDossier(const QList<const TNoeud*>& noeuds)
{
    QList<TFichierDossier> fichiers;
    QSet<QString> pris;
    for (const TNoeud* n : noeuds) {
        const QString base = NomFichierValide(n->Texte());
        QString candidat = base + QStringLiteral(".CSV");
        // Letter case compared as the file systems that ignore it may: every letter, not only ASCII.
        for (int rang = 2; pris.contains(candidat.toCaseFolded()); ++rang)
            candidat = QStringLiteral("%1 (%2).CSV").arg(base).arg(rang);
        pris.insert(candidat.toCaseFolded());
        fichiers.push_back({n, candidat});
    }
    return fichiers;
}

QList<const TNoeud*> SousGroupesAvecFiches(const TNoeud* groupe)
{
    QList<const TNoeud*> r;
    // A null group gives an empty list. A sub-group is listed once, at its first person with a
    // record.
    for (int i = 0; groupe && i < groupe->NombreEnfants(); ++i) {
        const TNoeud* sousGroupe = groupe->Enfant(i);
        for (int j = 0; j < sousGroupe->NombreEnfants(); ++j)
            if (sousGroupe->Enfant(j)->Utilisateur()) {
                r << sousGroupe;
                break;
            }
    }
    return r;
}

QStringList CheminsDansDossier(const QList<TFichierDossier>& fichiers, const QString& dossier)
{
    QStringList r;
    for (const TFichierDossier& f : fichiers)
        r << QDir(dossier).filePath(f.Nom);
    return r;
}

QStringList FichiersExistants(const QList<TFichierDossier>& fichiers, const QString& dossier)
{
    QStringList r;
    // Names, not paths, so that a question can list them as the user sees them.
    for (const TFichierDossier& f : fichiers)
        if (QFileInfo::exists(QDir(dossier).filePath(f.Nom)))
            r << f.Nom;
    return r;
}

TResultatExport ExporterDansDossier(const QList<TFichierDossier>& fichiers, const TFormatCSV& format,
                                    const QString& dossier)
{
    TResultatExport r;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dossier)) {
        r.Etat = TResultatExport::Echec;
        r.Message = QStringLiteral("Impossible de créer le dossier ") + QDir::toNativeSeparators(dossier);
        return r;
    }
    QStringList lignes, echecs;
    // It lives until the function returns, so it spans every write below.
    const TBalayageUnique balayage;
    for (const TFichierDossier& f : fichiers) {
        // A node with nothing to export adds the shared message without its file name, and the
        // loop goes on.
        if (!GroupeExportable(f.Noeud)) {
            echecs << MessageRienAExporter;
            continue;
        }
        int nombre = 0;
        // A failed file does not stop the others. Nombre sums only the persons in files actually
        // written.
        const TResultatEcriture e = EcrireDansDossier(dossier, f.Nom, ContenuCSV(f.Noeud, format, &nombre));
        if (e.Reussi) {
            lignes << f.Nom + QStringLiteral(" : ") + NombreUtilisateurs(nombre);
            r.Nombre += nombre;
        } else {
            echecs << MessageImpossibleEcrire(QDir::toNativeSeparators(QDir(dossier).filePath(f.Nom)),
                                              RaisonEchecEcriture(e));
        }
    }
    // One failure makes the state Echec, yet the message still lists the files that were written.
    r.Etat = echecs.isEmpty() ? TResultatExport::Reussi : TResultatExport::Echec;
    r.Message = QStringLiteral("Exportation CSV terminée dans le dossier \"%1\" !\n%2")
                    .arg(QDir::toNativeSeparators(dossier), lignes.join(u'\n'));
    if (!echecs.isEmpty())
        r.Message += QStringLiteral("\n\n") + echecs.join(QStringLiteral("\n\n"));
    return r;
}

namespace {

// TexteDetail below needs this function before its definition further down.
QString TexteDetailFiche(const TNoeud* noeud);

// "\nGroupes : …", "\nMEF : code — label", "\nOptions : label (code), …",
// "\nProfesseur principal de : …", each only when the person has any.
QString LignesStructure(const TUtilisateur& u, const TNomenclatures* n)
{
    const QString virgule = QStringLiteral(", ");
    QString r;
    if (!u.GroupesEleve.isEmpty())
        r += QStringLiteral("\nGroupes : ") + u.GroupesEleve.join(virgule);
    if (!u.CodeMEF.isEmpty()) {
        // With no nomenclatures, or an empty label, only the code is shown.
        const QString libelle = n ? n->LibelleMEF(u.CodeMEF) : QString();
        r += QStringLiteral("\nMEF : ") + u.CodeMEF + (libelle.isEmpty() ? QString() : QStringLiteral(" — ") + libelle);
    }
    if (!u.OptionsEleve.isEmpty()) {
        QStringList options;
        for (const TUtilisateur::TOption& o : u.OptionsEleve) {
            const QString libelle = n ? n->LibelleMatiere(o.CodeMatiere) : QString();
            // An option shows "label (code)" when its label is known, and the code alone
            // otherwise.
            options << (libelle.isEmpty() ? o.CodeMatiere : QStringLiteral("%1 (%2)").arg(libelle, o.CodeMatiere));
        }
        r += QStringLiteral("\nOptions : ") + options.join(virgule);
    }
    if (!u.ProfPrincipalDe.isEmpty())
        r += QStringLiteral("\nProfesseur principal de : ") + u.ProfPrincipalDe.join(virgule);
    if (!u.Login.isEmpty())
        r += QStringLiteral("\nLogin : ") + u.Login;
    return r;
}

// The classes as the file lists them, "TG1,1G1", put in order for reading.
QString ClassesLisibles(const QString& groupes)
{
    // Example: "TG1,1G1" gives "1G1, TG1". Empty parts, as in "A,,B", are dropped.
    QStringList classes = groupes.split(u',', Qt::SkipEmptyParts);
    classes.sort(Qt::CaseInsensitive);
    return classes.join(QStringLiteral(", "));
}

} // namespace

QString TexteDetail(const TNoeud* noeud, const TNomenclatures* nomenclatures)
{
    const QString texte = TexteDetailFiche(noeud);
    // The record is read only when the text is not empty, which TexteDetailFiche ensures only for
    // a level-3 node that has one.
    return texte.isEmpty() ? texte : texte + LignesStructure(*noeud->Utilisateur(), nomenclatures);
}

namespace {
void AjouterDetails(const TNoeud* n, const TNomenclatures* nomenclatures, QString& r)
{
    // Level 3 is a person: recursion stops there, and every node above it is walked child by
    // child.
    if (n->Niveau() == 3) {
        const QString texte = TexteDetail(n, nomenclatures);
        if (!texte.isEmpty())
            r += (r.isEmpty() ? QString() : QStringLiteral("\n")) + texte + u'\n';
        return;
    }
    for (int i = 0; i < n->NombreEnfants(); ++i)
        AjouterDetails(n->Enfant(i), nomenclatures, r);
}
} // namespace

QString TextesDetail(const TNoeud* racine, const TNomenclatures* nomenclatures)
{
    QString r;
    if (racine)
        AjouterDetails(racine, nomenclatures, r);
    return r;
}

namespace {

QString TexteDetailFiche(const TNoeud* noeud)
{
    // A null node, any level other than 3, or a missing record gives empty text.
    if (!noeud || noeud->Niveau() != 3 || !noeud->Utilisateur())
        return QString();
    const TUtilisateur& u = *noeud->Utilisateur();
    // A person's grandparent is its top-level group, whose name picks the layout. An unrecognised
    // one gives empty text, and TexteDetail then adds nothing.
    switch (CategorieDe(noeud->Parent()->Parent()->Texte())) {
    case TCategorie::Eleves:
        return Remplir(QStringLiteral("Titre : %s\nNom : %s\nPrénom : %s\nPrénom 2 : %s\nPrénom 3 : %s\n"
                                      "Prénoms : %s\nDate de naissance : %s\nCatégorie/Classe : %s/%s\n"
                                      "Identifiant National : %s"),
                       {u.Titre, u.Nom, u.Prenom, u.Prenom2, u.Prenom3, u.Prenom123, u.DateNaissance,
                        u.GroupePrimaire, u.GroupeSecondaire, u.ID});
    case TCategorie::Professeurs:
        return Remplir(QStringLiteral("Titre : %s\nNom : %s\nPrénom : %s\nDate de naissance : %s\n"
                                      "Fonction : %s\nGrade : %s\nIdentifiant : %s\n"
                                      "Catégorie/Discipline : %s/%s\nClasses en responsabilité : %s"),
                       {u.Titre, u.Nom, u.Prenom, u.DateNaissance, u.Fonction, u.Grade, u.ID,
                        u.GroupePrimaire, u.GroupeSecondaire, ClassesLisibles(u.Groupes)});
    case TCategorie::Administration:
        return Remplir(QStringLiteral("Titre : %s\nNom : %s\nPrénom : %s\nDate de naissance : %s\n"
                                      "Fonction : %s\nGrade : %s\nIdentifiant : %s\n"
                                      "Catégorie/Fonction : %s/%s"),
                       {u.Titre, u.Nom, u.Prenom, u.DateNaissance, u.Fonction, u.Grade, u.ID,
                        u.GroupePrimaire, u.GroupeSecondaire});
    case TCategorie::Autre:
        break;
    }
    return QString();
}

} // namespace
