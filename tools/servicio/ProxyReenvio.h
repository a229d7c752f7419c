#pragma once
// The local forward proxy: plain HTTP requests in absolute form are passed on to their
// destination, CONNECT opens a tunnel. With a user name set it asks for Basic authentication
// (407). It forwards only to the loopback, after the host aliases given on the command line.
// Every request it receives is recorded raw as "proxy".
#include <QHash>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;
class Registro;

struct OpcionesProxy {
    QString usuario; // empty: no authentication asked
    QString clave;
    QHash<QString, QString> alias; // host name -> loopback address
};

class ProxyReenvio : public QObject {
    Q_OBJECT
public:
    ProxyReenvio(Registro *registro, const OpcionesProxy &opciones, QObject *padre = nullptr);
    bool Escuchar(QString *error);
    quint16 Puerto() const;

private:
    void Atender(QTcpSocket *cliente);
    bool Autorizado(const QByteArray &cabecera) const;
    // The loopback address the destination host stands for; empty when it is not allowed.
    QString DestinoPermitido(const QString &host) const;

    Registro *m_registro;
    OpcionesProxy m_opciones;
    QTcpServer *m_servidor = nullptr; // child of this
};
