/*
 * Makes a test authority and a localhost server certificate in a folder by running the openssl
 * command three times, unless ca.pem, servidor.pem and servidor.key are all there already. The
 * three paths are filled in before that check, so the caller gets them whether the files are
 * reused or made. Each run works inside the folder so bare file names resolve there, and the runs
 * are chained so the first failure stops the rest and leaves its message in error.
 */
#include "Certificados.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// Runs openssl with the folder as working directory and stdout merged with stderr, so a failure
// message carries all of openssl's output. It allows 30 seconds to start and 60 to finish, and
// counts only a normal exit with code 0 as success.
bool Openssl(const QStringList &argumentos, const QString &carpeta, QString *error)
{
    QProcess p;
    p.setWorkingDirectory(carpeta);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), argumentos);
    if (!p.waitForStarted(30000)) {
        *error = QStringLiteral("no se puede ejecutar openssl: ") + p.errorString();
        return false;
    }
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("openssl %1 ha fallado: %2")
                     .arg(argumentos.join(u' '), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

} // namespace

bool PrepararCertificados(const QString &carpeta, CertificadosServicio *c, QString *error)
{
    QDir dir(carpeta);
    if (!dir.mkpath(QStringLiteral("."))) {
        *error = QStringLiteral("no se puede crear la carpeta %1").arg(carpeta);
        return false;
    }
    c->autoridad = dir.absoluteFilePath(QStringLiteral("ca.pem"));
    c->certificado = dir.absoluteFilePath(QStringLiteral("servidor.pem"));
    c->clave = dir.absoluteFilePath(QStringLiteral("servidor.key"));
    // All three must exist to be reused; if any one is missing, everything is made again,
    // including a new authority.
    if (QFile::exists(c->autoridad) && QFile::exists(c->certificado) && QFile::exists(c->clave))
        return true;

    // Key options shared by both requests: a new EC key on the P-256 curve, written without a
    // passphrase.
    const QStringList curva = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                               QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // Extensions for the server certificate, rewritten on every generation: not an authority,
    // server authentication only, valid for localhost and 127.0.0.1.
    QFile extensiones(dir.absoluteFilePath(QStringLiteral("servidor.ext")));
    if (!extensiones.open(QIODevice::WriteOnly)
        || extensiones.write("basicConstraints=critical,CA:FALSE\n"
                             "keyUsage=critical,digitalSignature,keyEncipherment\n"
                             "extendedKeyUsage=serverAuth\n"
                             "subjectAltName=DNS:localhost,IP:127.0.0.1\n")
            < 0) {
        *error = QStringLiteral("no se puede escribir %1").arg(extensiones.fileName());
        return false;
    }
    extensiones.close();
    // Order matters: a self-signed authority (ca.key, ca.pem), then the server key and signing
    // request (servidor.key, servidor.csr), then that request signed by the authority with
    // servidor.ext into servidor.pem; -CAcreateserial makes the serial file the signing needs.
    return Openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + curva
                       + QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                                     QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("3650"),
                                     QStringLiteral("-subj"), QStringLiteral("/CN=velmoran autoridad de pruebas"),
                                     QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                     QStringLiteral("-addext"),
                                     QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                   carpeta, error)
        && Openssl(QStringList{QStringLiteral("req")} + curva
                       + QStringList{QStringLiteral("-keyout"), QStringLiteral("servidor.key"), QStringLiteral("-out"),
                                     QStringLiteral("servidor.csr"), QStringLiteral("-subj"),
                                     QStringLiteral("/CN=localhost")},
                   carpeta, error)
        && Openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    QStringLiteral("servidor.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                    QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                    QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-extfile"),
                    QStringLiteral("servidor.ext"), QStringLiteral("-out"), QStringLiteral("servidor.pem")},
                   carpeta, error);
}
