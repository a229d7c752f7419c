#pragma once
// "Panel de configuración": leads to the proxy settings, the paths of the outside programs and
// the installation check. Esc closes it.
#include "config/RutasConf.h"

#include <QDialog>

#include <functional>

class QPushButton;

class TFConfigurar : public QDialog {
    Q_OBJECT
public:
    // What the panel needs from the program: the configuration file, the host for the paths
    // dialog, and the check (config/ComprobarInstalacion by default, with the checker beside
    // the program).
    struct Servicios {
        QString rutaConf;
        RutasConf::Entorno entorno;
        std::function<void()> comprobar;
    };
    explicit TFConfigurar(Servicios servicios, QWidget *parent = nullptr);

    void BcomprovarClick(); // the installation check; the panel is disabled while it runs
    void BConfIntClick(); // proxy dialog, caption "Configurar Internet"
    void BConfImpClick(); // paths dialog, caption "Configurar Impresión"

    QPushButton *Bcomprovar = nullptr;
    QPushButton *BConfInt = nullptr;
    QPushButton *BConfImp = nullptr;
    QPushButton *BCancelar = nullptr;

private:
    Servicios m_servicios;
};
