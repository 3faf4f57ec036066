/*
 * Reads, checks, writes and fills a registry of logins kept as a semicolon CSV file in UTF-8, one
 * line per key. LireRegistreLogins decodes the bytes, splits them with DecouperCSV and checks
 * every record before replacing the registry. TexteRegistreLogins turns the registry back into
 * text, and EcrireRegistreLogins writes that text atomically. Attribuer gives each person the
 * login the registry holds for their key, or else builds one from their name and numbers it until
 * it clashes with no taken or reserved login. In Ecrire mode it also collects refusals, new keys
 * and a registry with the new lines. TRegistreLogins::ParCle keeps a lazy index over Lignes that
 * every lookup shares.
 */
#include "directory/Logins.h"
#include "text/TexteASCII.h"

#include "export/ExportCSV.h"
#include "platform/EcritureFichier.h"
#include "platform/LectureFichier.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

namespace {

const QString EnteteRegistre = QStringLiteral("Clé;Login;Nom;Prénom;Attribué le");
const QString FormatDate = QStringLiteral("yyyy-MM-dd");
// Far above any school's registry; a bigger file is not one.
constexpr qint64 TailleMaximale = 64 * 1024 * 1024;

// Puts the text in erreur when one is given and returns false, so a caller can write `return
// Refuser(...)`.
bool Refuser(QString* erreur, const QString& texte)
{
    if (erreur)
        *erreur = texte;
    return false;
}

QString MessageLigne(const QString& chemin, int ligne, const QString& raison)
{
    return QStringLiteral("Le registre des logins %1 est incorrect à la ligne %2 : %3\n"
                          "Corrigez-le ou remettez une copie en bon état : aucun login n'est attribué sans lui.")
        .arg(QDir::toNativeSeparators(chemin))
        .arg(ligne)
        .arg(raison);
}

// One record of the file: its fields and the line it starts on.
struct TEnregistrement {
    QStringList Champs;
    // The physical line, counted from 1, where the record starts, even when a quoted field runs
    // over several lines.
    int Ligne = 0;
};

// RFC 4180 records, CR LF or LF; false with the line of the fault on an unclosed
// quote or a character after a closing quote.
bool DecouperCSV(const QString& texte, QList<TEnregistrement>* enregistrements, int* ligneFautive)
{
    // Counts physical lines: one for each LF inside a quoted field, and one at each record's end.
    int ligne = 1;
    qsizetype i = 0;
    const qsizetype n = texte.size();
    while (i < n) {
        TEnregistrement e;
        e.Ligne = ligne;
        QString champ;
        for (;;) {
            // Quoted field: a doubled quote gives one quote, so `"a""b"` reads as a"b. A CR or LF
            // inside the quotes stays in the field.
            if (i < n && texte[i] == u'"') {
                ++i;
                for (;;) {
                    // The text ends inside quotes: the fault is given on the record's first line,
                    // not the current one.
                    if (i >= n) {
                        *ligneFautive = e.Ligne;
                        return false;
                    }
                    if (texte[i] == u'"') {
                        if (i + 1 < n && texte[i + 1] == u'"') {
                            champ += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (texte[i] == u'\n')
                        ++ligne;
                    champ += texte[i++];
                }
                // After a closing quote only `;`, CR, LF or the end may follow, so `"a"b` fails on
                // the current line.
                if (i < n && texte[i] != u';' && texte[i] != u'\r' && texte[i] != u'\n') {
                    *ligneFautive = ligne;
                    return false;
                }
            } else {
                // An unquoted field runs to the next separator, and any quote inside it is kept as
                // it is.
                while (i < n && texte[i] != u';' && texte[i] != u'\r' && texte[i] != u'\n')
                    champ += texte[i++];
            }
            e.Champs << champ;
            champ.clear();
            // A `;` always opens another field, so `a;` gives two fields, the second one empty.
            if (i < n && texte[i] == u';') {
                ++i;
                continue;
            }
            break;
        }
        // Takes a CR, then an LF, once each; a lone CR also ends the record.
        if (i < n && texte[i] == u'\r')
            ++i;
        if (i < n && texte[i] == u'\n')
            ++i;
        ++ligne;
        // A line with nothing on it holds no record.
        if (!(e.Champs.size() == 1 && e.Champs.first().isEmpty()))
            enregistrements->append(e);
    }
    return true;
}

} // namespace

const TLigneLogin* TRegistreLogins::ParCle(const QString& cle) const
{
    // Emptied and filled again since the last lookup: index it anew.
    if (m_indexees > Lignes.size()) {
        m_index.clear();
        m_indexees = 0;
    }
    // Indexes only the lines appended since the last call. With a duplicate key, the earlier line
    // keeps the index.
    for (; m_indexees < Lignes.size(); ++m_indexees)
        if (!m_index.contains(Lignes[m_indexees].Cle))
            m_index.insert(Lignes[m_indexees].Cle, m_indexees);
    const auto i = m_index.constFind(cle);
    // The pointer points into Lignes and holds only while Lignes is not changed.
    return i == m_index.cend() ? nullptr : &Lignes[*i];
}

// The registry is emptied first, so any refusal leaves it empty. A path that does not exist, and
// is not a dangling link, is an empty registry and a success.
bool LireRegistreLogins(const QString& chemin, TRegistreLogins* registre, QString* erreur)
{
    *registre = TRegistreLogins();
    const QFileInfo info(chemin);
    if (!info.exists() && !info.isSymLink())
        return true;
    const QString nom = QDir::toNativeSeparators(chemin);
    // This is checked before reading, but only for a regular file. The check after reading also
    // covers files whose size is not known beforehand.
    if (info.isFile() && info.size() > TailleMaximale)
        return Refuser(erreur, QStringLiteral("Le registre des logins %1 est trop gros (%2 Mo, au plus %3 Mo) : "
                                              "ce n'est pas un registre.")
                                   .arg(nom)
                                   .arg(info.size() / (1024 * 1024))
                                   .arg(TailleMaximale / (1024 * 1024)));
    QByteArray octets;
    QString raison;
    if (!LireFichierEntier(chemin, &octets, &raison))
        return Refuser(erreur, QStringLiteral("Impossible de lire le registre des logins %1 :\n%2").arg(nom, raison));
    if (octets.size() > TailleMaximale)
        return Refuser(erreur, QStringLiteral("Le registre des logins %1 est trop gros : ce n'est pas un registre.")
                                   .arg(nom));
    // Drops the UTF-8 byte order mark that TexteRegistreLogins writes.
    if (octets.startsWith("\xEF\xBB\xBF"))
        octets.remove(0, 3);
    QStringDecoder decodeur(QStringDecoder::Utf8);
    const QString texte = decodeur.decode(octets);
    if (decodeur.hasError())
        return Refuser(erreur, QStringLiteral("Le registre des logins %1 n'est pas un texte UTF-8.").arg(nom));

    QList<TEnregistrement> enregistrements;
    int ligneFautive = 0;
    if (!DecouperCSV(texte, &enregistrements, &ligneFautive))
        return Refuser(erreur, MessageLigne(chemin, ligneFautive, QStringLiteral("guillemets mal placés.")));
    // An empty file, or one with only blank lines, gives an empty registry and counts as a
    // success.
    if (enregistrements.isEmpty())
        return true;
    // The fields are joined with `;` before the header is compared, so a header with quoted fields
    // of the same text also passes.
    if (enregistrements.first().Champs.join(u';') != EnteteRegistre)
        return Refuser(erreur, MessageLigne(chemin, enregistrements.first().Ligne,
                                            QStringLiteral("l'entête « %1 » est attendue.").arg(EnteteRegistre)));
    TRegistreLogins lu;
    QSet<QString> logins;
    // The first faulty record stops the reading. Nom and Prénom may be empty, but the key and
    // login may not.
    for (qsizetype r = 1; r < enregistrements.size(); ++r) {
        const TEnregistrement& e = enregistrements[r];
        auto faute = [&](const QString& pourquoi) { return Refuser(erreur, MessageLigne(chemin, e.Ligne, pourquoi)); };
        if (e.Champs.size() != 5)
            return faute(QStringLiteral("5 champs séparés par « ; » attendus, %1 trouvés.").arg(e.Champs.size()));
        TLigneLogin l{e.Champs[0], e.Champs[1], e.Champs[2], e.Champs[3], QDate::fromString(e.Champs[4], FormatDate)};
        if (l.Cle.isEmpty())
            return faute(QStringLiteral("la clé est vide."));
        if (l.Login.isEmpty())
            return faute(QStringLiteral("le login est vide."));
        if (!l.AttribueLe.isValid())
            return faute(QStringLiteral("date « %1 » incorrecte (AAAA-MM-JJ attendu).").arg(e.Champs[4]));
        // lu.ParCle indexes the lines appended so far, so every earlier line is checked.
        if (lu.ParCle(l.Cle))
            return faute(QStringLiteral("la clé %1 est déjà sur une ligne précédente.").arg(l.Cle));
        // Logins clash without regard to ASCII case: Dupont and dupont are the same login.
        const QString minuscules = MinusculesASCII(l.Login);
        if (logins.contains(minuscules))
            return faute(QStringLiteral("le login %1 est déjà sur une ligne précédente.").arg(l.Login));
        logins.insert(minuscules);
        lu.Lignes.append(l);
    }
    *registre = std::move(lu);
    return true;
}

QByteArray TexteRegistreLogins(const TRegistreLogins& registre)
{
    // Made line by line straight into UTF-8: the whole text is never held twice.
    QByteArray octets("\xEF\xBB\xBF");
    // An estimate in UTF-16 units: 16 covers four `;`, a 10-character date and CR LF. Non-ASCII
    // letters take more bytes in UTF-8.
    qsizetype taille = octets.size() + EnteteRegistre.size() + 2;
    for (const TLigneLogin& l : registre.Lignes)
        taille += l.Cle.size() + l.Login.size() + l.Nom.size() + l.Prenom.size() + 16;
    octets.reserve(taille);
    QString ligne = EnteteRegistre + QStringLiteral("\r\n");
    AjouterUtf8(octets, ligne);
    // Lines given on one day come together: the date is written once for them.
    QDate derniere;
    QString date;
    for (const TLigneLogin& l : registre.Lignes) {
        ligne.resize(0); // keeps its room for the next line
        // The four text fields go through AjouterChampCSV. The date is added as it is.
        for (const QString* champ : {&l.Cle, &l.Login, &l.Nom, &l.Prenom}) {
            AjouterChampCSV(ligne, *champ);
            ligne += u';';
        }
        // On the first line `derniere` is a null date and may equal the line's date, so the null
        // `date` forces it to be formatted.
        if (l.AttribueLe != derniere || date.isNull()) {
            derniere = l.AttribueLe;
            date = l.AttribueLe.toString(FormatDate);
        }
        ligne += date;
        ligne += QLatin1String("\r\n");
        AjouterUtf8(octets, ligne);
    }
    return octets;
}

bool EcrireRegistreLogins(const QString& chemin, const TRegistreLogins& registre, QString* erreur)
{
    // The atomic write either replaces the file or reports a failure, which RapportEchecEcriture
    // turns into the error text.
    const TResultatEcriture r = EcrireFichierAtomique(chemin, TexteRegistreLogins(registre));
    if (r.Reussi)
        return true;
    return Refuser(erreur, RapportEchecEcriture(chemin, r));
}

// The INE comes first. Otherwise the establishment and the student ID give the key, e.g. EleveID
// 123 gives ELEVE:<uaj>:123. An empty key makes Attribuer refuse the person.
QString CleEleve(const TUtilisateur& u, const QString& uajEleves)
{
    if (!u.ID.isEmpty())
        return QStringLiteral("INE:") + u.ID;
    if (!u.EleveID.isEmpty())
        return QStringLiteral("ELEVE:%1:%2").arg(uajEleves, u.EleveID);
    return QString();
}

QString ClePersonnel(const TUtilisateur& u, const QString& uajPersonnels)
{
    // A staff key exists only when ID is set; otherwise it is empty.
    return u.ID.isEmpty() ? QString() : QStringLiteral("INDIVIDU:%1:%2").arg(uajPersonnels, u.ID);
}

TReglagesLogins ReglagesLogins(const TReglagesComptes& reglages)
{
    return {reglages.ModeleLogin, reglages.LongueurLogin};
}

QStringList LoginsReserves()
{
    // Attribuer compares these names in ASCII lowercase with every login it gives.
    return {QStringLiteral("root"),      QStringLiteral("admin"),   QStringLiteral("administrateur"),
            QStringLiteral("administrator"), QStringLiteral("guest"), QStringLiteral("invite"),
            QStringLiteral("nobody"),    QStringLiteral("postmaster"), QStringLiteral("webmaster"),
            QStringLiteral("support")};
}

namespace {

// Both uses share one rule; logins only shown need nothing of the registry to write.
enum class TUsageLogins { Ecrire, Montrer };

TLoginsAttribues Attribuer(const QList<TPersonneLogin>& personnes, const TRegistreLogins& registre,
                           const TReglagesLogins& reglages, const QStringList& autresReserves,
                           const QDate& aujourdhui, TUsageLogins usage)
{
    const bool ecrire = usage == TUsageLogins::Ecrire;
    TLoginsAttribues r;
    // Only Ecrire copies the registry; Montrer leaves r.Registre empty.
    if (ecrire) {
        r.Registre = registre;
        r.Registre.Lignes.reserve(registre.Lignes.size() + personnes.size());
    }
    // Matches personnes index for index; a refused person keeps an empty string.
    r.ParPersonne.resize(personnes.size());
    QSet<QString> pris;
    pris.reserve(registre.Lignes.size() + personnes.size());
    // Taken: every login in the registry, the reserved names and autresReserves, all in ASCII
    // lowercase.
    for (const TLigneLogin& l : registre.Lignes)
        pris.insert(MinusculesASCII(l.Login));
    for (const QString& l : LoginsReserves() + autresReserves)
        pris.insert(MinusculesASCII(l));
    // How many persons hold each one's key, with one lookup per person: a key's
    // first holder keeps the count, the others point to it.
    std::vector<qsizetype> premier(size_t(personnes.size()));
    std::vector<int> nombre(size_t(personnes.size()), 0);
    {
        QHash<QString, qsizetype> parCle;
        parCle.reserve(personnes.size());
        for (qsizetype i = 0; i < personnes.size(); ++i) {
            // Holds index + 1, so 0 means an unseen key. Keys A, B, A give premier 0, 1, 0 and
            // nombre 2, 1, 0, so persons 0 and 2 are both refused.
            qsizetype& p = parCle[personnes[i].Cle];
            if (p == 0)
                p = i + 1;
            premier[size_t(i)] = p - 1;
            ++nombre[size_t(p - 1)];
        }
    }

    // Where numbering goes on for each base: many persons of one name cost one try each.
    QHash<QString, int> suivants;
    for (qsizetype i = 0; i < personnes.size(); ++i) {
        const TPersonneLogin& p = personnes[i];
        const auto nommer = [&p] { return (p.Prenom + u' ' + p.Nom).trimmed(); };
        // Empty keys are counted together in parCle, but this test comes first, so each of them
        // gets this refusal.
        if (p.Cle.isEmpty()) {
            if (ecrire) {
                const QString personne = nommer();
                r.Refus.append({personne, QStringLiteral("pas de login pour %1 : sa clé (identifiant) est vide.")
                                              .arg(personne)});
            }
            continue;
        }
        // A key shared by several persons gives none of them a login, even one the registry
        // already holds.
        if (const int n = nombre[size_t(premier[size_t(i)])]; n > 1) {
            if (ecrire)
                r.Refus.append({p.Cle, QStringLiteral("pas de login pour %1 : la clé %2 est celle de %3 personnes.")
                                           .arg(nommer(), p.Cle)
                                           .arg(n)});
            continue;
        }
        // The registry's login is given back unchanged. It is already in pris.
        if (const TLigneLogin* l = registre.ParCle(p.Cle)) {
            r.ParPersonne[i] = l->Login;
            continue;
        }
        const QString base = LoginDeBase(p.Prenom, p.Nom, reglages.Modele, reglages.Longueur);
        // An empty base means a refusal: no numbering is tried.
        if (base.isEmpty()) {
            if (ecrire)
                r.Refus.append({p.Cle, QStringLiteral("pas de login pour %1 (%2) : ni le nom ni le prénom ne donne "
                                                      "de lettre ou de chiffre utilisable.")
                                           .arg(nommer(), p.Cle)});
            continue;
        }
        // A free base needs no numbering, nor a place where numbering goes on.
        const QString cleBase = MinusculesASCII(base);
        const QString login =
            pris.contains(cleBase) ? LoginLibre(base, reglages.Longueur, pris, &suivants[cleBase]) : base;
        // Marked as taken at once, so no later person of the same name gets it.
        pris.insert(MinusculesASCII(login));
        r.ParPersonne[i] = login;
        if (ecrire) {
            r.Nouveaux << p.Cle;
            // Dated aujourdhui. Montrer passes a null date, but it never appends lines.
            r.Registre.Lignes.append({p.Cle, login, p.Nom, p.Prenom, aujourdhui});
        }
    }
    return r;
}

} // namespace

TLoginsAttribues AttribuerLogins(const QList<TPersonneLogin>& personnes, const TRegistreLogins& registre,
                                 const TReglagesLogins& reglages, const QStringList& autresReserves,
                                 const QDate& aujourdhui)
{
    // Writing mode: refusals, new keys and the grown registry are all filled.
    return Attribuer(personnes, registre, reglages, autresReserves, aujourdhui, TUsageLogins::Ecrire);
}

QStringList LoginsAMontrer(const QList<TPersonneLogin>& personnes, const TRegistreLogins& registre,
                           const TReglagesLogins& reglages, const QStringList& autresReserves)
{
    // Showing mode: nothing is recorded, and only the login of each person is returned.
    return Attribuer(personnes, registre, reglages, autresReserves, QDate(), TUsageLogins::Montrer).ParPersonne;
}
