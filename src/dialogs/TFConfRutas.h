#pragma once
// The paths dialog: the converter runtime (the configuration's "Java" entry) and the PDF
// viewer, each typed, chosen with a file dialog or found on this host (config/RutasConf). The
// caption is set by whoever opens it. "Aceptar" stores both paths; a failed save is reported and
// the dialog stays open. When conf.bd is missing or could not be read, "Aceptar" says so
// (kRutasSinConfiguracion), stores nothing and closes as cancelled.
#include "config/RutasConf.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

inline const QString kRutasSinConfiguracion
    = QStringLiteral("No se han guardado las rutas: el fichero de configuración conf.bd no existe o no se puede leer. "
                     "Reinstale el programa.");

class TFConfRutas : public QDialog {
    Q_OBJECT
public:
    // Reads `rutaConf` (fields empty when it cannot be read).
    TFConfRutas(QString rutaConf, RutasConf::Entorno entorno, QWidget *parent = nullptr);

    RutasConf &Rutas() { return m_rutas; }

    void btnGuardarClick(); // GuardarRutas, then closes; stays open when the save fails
    void btnObtenerJavaClick();
    void btnObtenerAcrobatClick();
    void btnDescargarJavaClick();
    void btnDescargarAcrobatClick();

    QLineEdit *rutaJava = nullptr;
    QLineEdit *rutaAcrobat = nullptr;
    QToolButton *btnElegirJava = nullptr;
    QToolButton *btnElegirAcrobat = nullptr;
    QPushButton *btnObtenerJava = nullptr;
    QPushButton *btnObtenerAcrobat = nullptr;
    QPushButton *btnDescargarJava = nullptr;
    QPushButton *btnDescargarAcrobat = nullptr;
    QPushButton *btnGuardar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    void Elegir(QLineEdit *campo, const QString &filtro);
    void Leer(); // fields -> RutasConf

    RutasConf m_rutas;
};

// The file filters of the two path fields.
QString FiltroJava();
QString FiltroAcrobat();
