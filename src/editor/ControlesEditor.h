#pragma once
// The widgets of the editor's fields: built from the catalogue, named after their fields, kept
// in step with the form model in both directions. What the user does goes into the model (typed
// text through the typing rules); what the model says is shown. Buttons, a field left by the focus
// and an item the user picked in a list are reported by name.
#include "formulario/FiltroEntrada.h"
#include "formulario/FormModel.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

// A label of the form: one line of text drawn on the page.
class EtiquetaCampo : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    QString text() const { return m_texto; }
    void setText(const QString &texto);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_texto;
};

// Converts a 0xBBGGRR colour.
QColor ColorQt(quint32 bgr);

class ControlesEditor : public QObject {
    Q_OBJECT
public:
    ControlesEditor(FormModel &modelo, QObject *parent = nullptr);

    // Builds the widget of a field on `padre` at the field's geometry in the model, or answers
    // the one already built. Fields without a widget (hidden, kept for older files) answer nullptr.
    QWidget *Crear(const QString &nombre, QWidget *padre);
    QWidget *Control(const QString &nombre) const { return m_controles.value(nombre); }
    // The field whose widget is w (or holds w), or empty.
    QString Campo(const QWidget *w) const;

    std::function<void(const QString &boton)> alPulsar;
    // An edit box or memo lost the focus to another control (not to a message box or menu).
    std::function<void(const QString &campo)> alSalir;
    // The user picked an item of a drop-down list (not a change made by the program).
    std::function<void(const QString &campo)> alElegir;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    ReglasEntrada Reglas(const QString &nombre) const;
    // One per kind of field (Crear picks it by the field's kind): the widget on padre, wired to
    // the model. The widget belongs to padre.
    QWidget *CrearEdicion(const QString &nombre, const DefinicionCampo &d, QWidget *padre);
    QWidget *CrearMemo(const QString &nombre, const DefinicionCampo &d, QWidget *padre);
    QWidget *CrearCasilla(const QString &nombre, const DefinicionCampo &d, QWidget *padre);
    QWidget *CrearLista(const QString &nombre, const DefinicionCampo &d, QWidget *padre);
    QWidget *CrearRadio(const QString &nombre, const DefinicionCampo &d, QWidget *padre);
    QWidget *CrearTabla(const QString &nombre, const DefinicionCampo &d, QWidget *padre);
    QWidget *CrearBoton(const QString &nombre, const DefinicionCampo &d, QWidget *padre);
    QWidget *CrearEtiqueta(const QString &nombre, const DefinicionCampo &d, QWidget *padre);
    QWidget *CrearContador(const QString &nombre, const DefinicionCampo &d, QWidget *padre);
    void Mostrar(const QString &nombre, Aspecto aspecto);
    void MostrarTodo(const QString &nombre);
    void MostrarFilas(const QString &nombre, CambioTabla tipo, int desde, int cuantas);
    void Texto(QLineEdit *e, const QString &nombre, const QString &propuesto);
    void TextoMemo(QPlainTextEdit *m, const QString &nombre);

    FormModel &m_modelo;
    QHash<QString, QPointer<QWidget>> m_controles;
    QHash<const QWidget *, QString> m_campos;
    bool m_mostrando = false;
};
