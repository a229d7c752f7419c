#pragma once
// The control panel's find dialog: a text, whole-word and match-case options, a direction, and
// a "Buscar siguiente" request that the panel answers.
#include "PanelDatos.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class PanelBuscar : public QDialog {
    Q_OBJECT
public:
    explicit PanelBuscar(QWidget *parent = nullptr);

    QLineEdit *Texto = nullptr;
    QCheckBox *PalabraEntera = nullptr;
    QCheckBox *Mayusculas = nullptr;
    QRadioButton *Arriba = nullptr;
    QRadioButton *Abajo = nullptr;
    QPushButton *BbuscarSiguiente = nullptr;

    OpcionesBusqueda Opciones() const;

signals:
    void buscarSiguiente(const QString &texto, const OpcionesBusqueda &opciones);
};
