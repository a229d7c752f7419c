#pragma once
// Tells windows when a draft or submission starts and ends (GeneracionEnCurso), so they disable
// and enable the commands that must not run meanwhile.
#include <QObject>

class NotificadorGeneracion : public QObject {
    Q_OBJECT
public:
    static NotificadorGeneracion &Instancia();

signals:
    void Cambio(bool enCurso);
};
