#pragma once
// The local service's test certificate authority and server certificate, made with the openssl
// command in a folder: ca.pem (the authority a client is told to trust), servidor.pem and
// servidor.key (for localhost and 127.0.0.1). Files already there are reused.
#include <QString>

struct CertificadosServicio {
    QString autoridad; // ca.pem
    QString certificado; // servidor.pem
    QString clave; // servidor.key
};

// Makes (or finds) the certificates in `carpeta`. Answers false with the reason in `error`.
bool PrepararCertificados(const QString &carpeta, CertificadosServicio *certificados, QString *error);
