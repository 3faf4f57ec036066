#pragma once
// LDIF text (RFC 2849) and distinguished names (RFC 4514) for an LDAP directory.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A value made safe inside a DN: "," "+" """ "\" "<" ">" and ";" escaped by a
// backslash, as are a leading "#" or blank and a trailing blank; NUL as "\00".
QString EchapperValeurDN(const QString& valeur);
// "attribut=escaped value,parent" (no comma when parent is empty).
QString ComposerDN(const QString& attribut, const QString& valeur, const QString& parent);

struct TEntreeLDIF {
    QString DN;
    QList<QPair<QString, QString>> Attributs;
};

// "attribut: value", or "attribut:: base64" when the value does not stand as it is
// (outside printable ASCII, leading blank, ":" or "<", trailing blank); folded at
// 76 characters, each continuation starting with a blank; LF line ends. An
// empty value gives "attribut:", which a server may refuse: leave such values out.
QByteArray LigneLDIF(const QString& attribut, const QString& valeur);
// The same line appended to r.
void AjouterLigneLDIF(QByteArray& r, const QString& attribut, const QString& valeur);
// "version: 1", then each entry (its dn line first, same rule) after a blank line.
QByteArray TexteLDIF(const QList<TEntreeLDIF>& entrees);

// The same text written entry by entry, for a large directory: no list of
// entries is held, and a line used many times (a member's) is made once.
class TRedactionLDIF {
public:
    TRedactionLDIF();
    void Entree(const QString& dn);
    void Attribut(const QString& attribut, const QString& valeur);
    // A line as LigneLDIF made it.
    void Ligne(QByteArrayView ligne) { m_texte += ligne; }
    QByteArray Texte() const { return m_texte; }
    // Room for a text of that many bytes, so that it is not copied as it grows.
    void Reserver(qsizetype octets) { m_texte.reserve(octets); }
    qsizetype Taille() const { return m_texte.size(); }

private:
    QByteArray m_texte;
};
