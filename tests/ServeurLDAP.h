#pragma once
// A throwaway OpenLDAP server for the tests: its own folder, its own port on
// 127.0.0.1, stopped with the object. The client commands go through QProcess.
#include "export/Ldif.h"
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TServeurLDAP {
public:
    explicit TServeurLDAP(const QString& suffixe = QStringLiteral("dc=etablissement,dc=local"));
    ~TServeurLDAP();
    TServeurLDAP(const TServeurLDAP&) = delete;
    TServeurLDAP& operator=(const TServeurLDAP&) = delete;

    // Empty when slapd, ldapadd and ldapsearch are installed; else what is missing.
    static QString Manque();

    // Starts the server and waits until it answers; with racine, adds the
    // suffix's own entry (dcObject). False with the reason otherwise.
    bool Demarrer(bool racine, QString* erreur);

    // ldapadd of a file as the root DN; false with the tool's messages.
    bool ldapadd(const QString& fichierLdif, QString* erreur = nullptr);
    // Entries under base (the suffix when empty) matching filter, their values
    // decoded; an empty list and the messages in erreur when the search failed.
    QList<TEntreeLDIF> ldapsearch(const QString& filtre, const QStringList& attributs, QString* erreur = nullptr,
                                  const QString& base = QString(), bool seulementBase = false);

    QString Suffixe() const { return m_suffixe; }
    QString RootDN() const { return QStringLiteral("cn=admin,") + m_suffixe; }
    QString Adresse() const { return QStringLiteral("ldap://127.0.0.1:%1/").arg(m_port); }

private:
    bool Client(const QString& programme, const QStringList& arguments, QByteArray* sortie, QString* erreur);

    QString m_suffixe;
    QTemporaryDir m_dossier;
    QProcess m_slapd;
    quint16 m_port = 0;
};
