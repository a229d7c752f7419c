// The editor's whole-application validation: row editors closed, the field being typed
// committed, the rules of formulario/ValidarSolicitud run, the faults sent to the report and
// marked on the form.
#include "InformeValidacion.h"
#include "MarcasFallos.h"
#include "TFPrincipal.h"
#include "common/Comando.h"
#include "formulario/ValidarSolicitud.h"

#include <QApplication>
#include <QDialog>
#include <QShortcut>
#include <QTabWidget>

namespace {
constexpr char kMensajeCorrecta[] = "Los datos introducidos en la solicitud son correctos.";
}

void TFPrincipal::CerrarEditoresFila()
{
    // Row editors are dialogs of this editor shown as windows of their own.
    for (QDialog *d : findChildren<QDialog *>())
        if (d->isWindow() && d->isVisible())
            d->close();
}

TFPrincipal::EntradaBloqueada::EntradaBloqueada(TFPrincipal &editor) : m_editor(&editor)
{
    if (editor.m_bloqueos++ > 0)
        return;
    QWidget *foco = QApplication::focusWidget();
    editor.m_focoAntesDeBloquear = foco && editor.isAncestorOf(foco) ? foco : nullptr;
    editor.m_bloqueados.clear();
    for (QDialog *d : editor.findChildren<QDialog *>())
        if (d->isWindow() && d->isEnabled()) {
            d->setEnabled(false);
            editor.m_bloqueados.append(d);
        }
    editor.m_paginas->setEnabled(false); // the field being left runs its exit rule now
}

TFPrincipal::EntradaBloqueada::~EntradaBloqueada()
{
    if (!m_editor || --m_editor->m_bloqueos > 0)
        return;
    for (const QPointer<QWidget> &d : std::as_const(m_editor->m_bloqueados))
        if (d)
            d->setEnabled(true);
    m_editor->m_bloqueados.clear();
    m_editor->m_paginas->setEnabled(true);
    if (QWidget *foco = m_editor->m_focoAntesDeBloquear; foco && foco->isEnabled() && foco->isVisible())
        foco->setFocus();
}

MarcasFallos &TFPrincipal::Marcas()
{
    if (!m_marcas) {
        m_marcas = std::make_unique<MarcasFallos>(m_modelo, *m_controles, m_paginas,
                                                  [this](int pagina) { return Caja(pagina); });
        auto *atajo = new QShortcut(QKeySequence(kAtajoSiguienteError), this);
        atajo->setObjectName(QStringLiteral("AtajoSiguienteError"));
        atajo->setContext(Qt::WidgetWithChildrenShortcut);
        connect(atajo, &QShortcut::activated, this, Protegido([this] { m_marcas->IrAlSiguiente(); }));
    }
    return *m_marcas;
}

bool TFPrincipal::ValidarSolicitudEditor(bool avisarSiCorrecta)
{
    CerrarEditoresFila();
    // A value typed but never left still goes through its exit rule.
    QWidget *foco = QApplication::focusWidget();
    if (foco && isAncestorOf(foco)) {
        const QString campo = m_controles->Campo(foco);
        if (!campo.isEmpty())
            m_reglas->Salida(campo);
    }
    const QList<FalloSolicitud> fallos = ValidarSolicitud(m_modelo);
    Marcas().Marcar(fallos);
    QList<LineaInforme> lineas;
    for (const FalloSolicitud &f : fallos)
        lineas.append({f.mensaje, ControlDelFallo(m_modelo, *m_controles, f.campo)});
    if (!InformarValidacion(lineas))
        return false;
    if (avisarSiCorrecta)
        Interfaz().Informar(QString::fromUtf8(kMensajeCorrecta));
    return true;
}
