#pragma once
// Starts velmoran-servicio for one test and stops it when the object goes: the ports it bound
// (chosen by the system), its test authority, and the requests it recorded.
#include "ApoyoPruebas.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

class ServicioLocal {
public:
    ServicioLocal() = default;
    ServicioLocal(const ServicioLocal &) = delete;
    ServicioLocal &operator=(const ServicioLocal &) = delete;
    ~ServicioLocal() { Parar(); }

    // The arguments for HTTPS with the test authority in `certificados` and the proxy demanding
    // `usuario` and `clave`.
    static QStringList ArgumentosHttpsYProxy(const QString &certificados, const QString &usuario, const QString &clave)
    {
        return {QStringLiteral("--https"),
                QStringLiteral("--certificados"),
                certificados,
                QStringLiteral("--proxy"),
                QStringLiteral("--proxy-usuario"),
                usuario,
                QStringLiteral("--proxy-clave"),
                clave};
    }

    // Starts the service with these extra arguments and waits until it has bound its ports.
    bool Arrancar(const QStringList &argumentos)
    {
        if (!m_registro.isValid())
            return false;
        m_proceso.setProcessChannelMode(QProcess::SeparateChannels);
        m_proceso.start(
            Programa(QStringLiteral("velmoran-servicio")),
            QStringList{QStringLiteral("--vigilar-entrada"), QStringLiteral("--registro"), m_registro.path()}
                + argumentos);
        if (!m_proceso.waitForStarted(30000)) {
            qWarning("velmoran-servicio no arranca: %s", qPrintable(m_proceso.errorString()));
            return false;
        }
        QByteArray salida;
        QDeadlineTimer limite(120000);
        while (!salida.contains("listo\n")) {
            if (limite.hasExpired() || m_proceso.state() != QProcess::Running) {
                qWarning("velmoran-servicio no está listo: %s %s", salida.constData(),
                         m_proceso.readAllStandardError().constData());
                return false;
            }
            m_proceso.waitForReadyRead(200);
            salida += m_proceso.readAllStandardOutput();
        }
        for (const QByteArray &linea : salida.split('\n')) {
            const QByteArray puerto = linea.mid(linea.lastIndexOf(':') + 1);
            if (linea.startsWith("servicio http://"))
                m_http = static_cast<quint16>(puerto.toUInt());
            else if (linea.startsWith("servicio https://"))
                m_https = static_cast<quint16>(puerto.toUInt());
            else if (linea.startsWith("proxy "))
                m_proxy = static_cast<quint16>(puerto.toUInt());
            else if (linea.startsWith("ca "))
                m_ca = QString::fromLocal8Bit(linea.mid(3));
        }
        return m_http != 0;
    }

    void Parar()
    {
        if (m_proceso.state() == QProcess::NotRunning)
            return;
        m_proceso.closeWriteChannel(); // --vigilar-entrada: the service ends by itself
        if (!m_proceso.waitForFinished(10000)) {
            m_proceso.kill();
            m_proceso.waitForFinished(10000);
        }
    }

    quint16 PuertoHttp() const { return m_http; }
    quint16 PuertoHttps() const { return m_https; }
    quint16 PuertoProxy() const { return m_proxy; }
    QList<QSslCertificate> Autoridad() const { return QSslCertificate::fromPath(m_ca); }
    QString RutaAutoridad() const { return m_ca; } // the test authority's PEM file

    // The raw requests recorded for `tipo` ("servicio" or "proxy"), in arrival order.
    QList<QByteArray> Peticiones(const QString &tipo) const
    {
        QList<QByteArray> lista;
        const QDir dir(m_registro.path());
        for (const QString &nombre : dir.entryList({tipo + QStringLiteral("-*.http")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(nombre));
            if (f.open(QIODevice::ReadOnly))
                lista.append(f.readAll());
        }
        return lista;
    }
    int Cuenta(const QString &tipo) const { return static_cast<int>(Peticiones(tipo).size()); }

private:
    QTemporaryDir m_registro;
    QProcess m_proceso;
    quint16 m_http = 0, m_https = 0, m_proxy = 0;
    QString m_ca;
};

// A port on 127.0.0.1 where nothing listens (bound by the system, then released).
inline quint16 PuertoLibre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 puerto = s.serverPort();
    s.close();
    return puerto;
}
