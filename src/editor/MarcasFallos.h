#pragma once
// The faults of the last validation marked on the form itself: a red frame around each faulty
// control with its messages as tooltip, the tabs of the pages holding faults in red with a
// warning icon, and a way to the next fault. A mark goes away as soon as the application no
// longer has that fault (the form is checked again shortly after each change while marks are
// shown) and all marks are replaced by the next validation. Nothing here raises; controls that
// are destroyed meanwhile are skipped.
#include "formulario/ValidarSolicitud.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class ControlesEditor;
class FormModel;
class QFrame;
class QScrollArea;
class QTabWidget;
class QWidget;

// The widget that shows a fault of `campo`: its own, or for a panel without one its first
// table (the groups).
QWidget *ControlDelFallo(const FormModel &modelo, const ControlesEditor &controles, const QString &campo);

class MarcasFallos : public QObject {
    Q_OBJECT
public:
    // `cajas(p)` answers the scroll area of page p.
    MarcasFallos(FormModel &modelo, ControlesEditor &controles, QTabWidget *paginas,
                 std::function<QScrollArea *(int)> cajas, QObject *parent = nullptr);
    ~MarcasFallos() override;

    // Replaces every mark by those of `fallos`.
    void Marcar(const QList<FalloSolicitud> &fallos);
    // Removes every mark.
    void Quitar();
    // Checks the form again now and keeps only the marks of faults it still has (no new ones).
    void Revisar();

    // The faulty controls in the order of their first fault.
    QStringList Marcados() const;
    // The frame around a marked control, or nullptr.
    QFrame *Marco(const QString &campo) const;
    // Brings the next marked control after the one holding the focus on screen and focuses it
    // (wrapping round); answers its field, or empty when nothing is marked.
    QString IrAlSiguiente();

private:
    struct Marca {
        QString campo;
        QPointer<QWidget> control;
        QPointer<QFrame> marco;
        QString ayudaAnterior; // the control's tooltip before the mark
        QString descripcionAnterior; // its accessible description before the mark
        QStringList mensajes;
        int pagina = 0;
    };
    void Aplicar(const QList<FalloSolicitud> &fallos, bool soloQuitar);
    void QuitarMarca(Marca &m);
    void PintarPestanas();

    FormModel &m_modelo;
    ControlesEditor &m_controles;
    QPointer<QTabWidget> m_paginas;
    std::function<QScrollArea *(int)> m_cajas;
    QList<Marca> m_marcas;
    QTimer m_revision;
};
