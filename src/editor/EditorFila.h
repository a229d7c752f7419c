#pragma once
// The base of every row editor: a modeless tool window on top of its editor (TFPrincipal) that
// adds and changes the rows of one of the editor's tables. It holds a guarded pointer to the editor
// and works directly on the editor's model; once the editor is gone every entry point hides the
// window and does nothing else, and the editor closes its row editors when it closes.
//
// State:
// - FilaEdicion: -1 the editor asked for a new row; -2 insert mode; 0 or more the row changed.
// - The mode is the caption of the accept button `Baceptar`: "Insertar" or "Modificar".
//
// What the editor does (see ComandosTablas): sets FilaEdicion (-1 for a new row, the selected row
// for a change) and shows the window, or runs Refrescar when it is already showing (Abrir does
// both); runs Refrescar whenever the table's current row changes or a row is deleted.
//
// The base builds one labelled edit per field of its DefinicionEditorFila (object name = field
// name, maximum length, a calendar button "B<field>" beside date fields; a drop-down list for a
// field with items), the buttons "Insertar"
// (default) and "Salir", and runs the common steps: Mostrar (fill or clear, mode), BaceptarClick
// (field checks again, required fields, duplicate key, write, limit), BsalirClick and the exit
// checks of the edits. Subclasses change a step by overriding it and may add widgets with
// AnadirFila. Messages go through the editor's InterfazUsuario (Informar). Nothing here raises to
// the caller: the slots run through EjecutarComando.
#include "formulario/ReglasEditorFila.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class FormModel;
class QGridLayout;
class QLineEdit;
class QPushButton;
class TFPrincipal;

class EditorFila : public QDialog {
    Q_OBJECT
public:
    // The window's parent is the editor (so it stays on top of it and goes with it); object name
    // and caption come from the definition, which must outlive the window.
    EditorFila(TFPrincipal &editor, const DefinicionEditorFila &definicion);
    ~EditorFila() override;

    const DefinicionEditorFila &Definicion() const { return m_definicion; }
    // The editor's table this window works on (the definition's, unless changed).
    QString Tabla() const { return m_tabla; }
    void EstablecerTabla(const QString &tabla) { m_tabla = tabla; }

    int FilaEdicion() const { return m_filaEdicion; }
    void EstablecerFilaEdicion(int fila) { m_filaEdicion = fila; }
    // The mode, read from the accept button's caption.
    bool ModoInsertar() const;
    bool ModoModificar() const;

    // The editor and its model; nullptr once the editor is gone.
    TFPrincipal *Editor() const;
    FormModel *Modelo() const;

    // The editor's request: FilaEdicion := fila, then show, or Refrescar when already showing;
    // either way the window is raised and takes the keyboard.
    void Abrir(int fila);
    // When visible: FilaEdicion (unless -1) := the table's current row, then Mostrar.
    void Refrescar();

    // Show: modify mode on row FilaEdicion when it is a row of a non-empty table (SinFilas), the
    // edits filled by LlenarDesdeFila; else insert mode, LimpiarTodo and FilaEdicion -2; the first
    // edit takes the focus.
    virtual void Mostrar();
    // Accept: every edit's check again, required edits in order, duplicate key, the row written,
    // then the limit (see ReglasEditorFila.h and TrasAceptar).
    virtual void BaceptarClick();
    // Gives the focus back to the editor's table and hides the window.
    virtual void BsalirClick();
    // The exit check of an edit: answers false when it refused the text (the edit is emptied,
    // the message shown, the edit takes the focus back).
    virtual bool SalidaCampo(const QString &campo);

    // The edit of a field (nullptr for a drop-down field); the widget of any field.
    QLineEdit *Edit(const QString &campo) const;
    QWidget *Control(const QString &campo) const;
    QPushButton *Baceptar() const { return m_aceptar; }
    QPushButton *Bsalir() const { return m_salir; }

protected:
    // The steps of Mostrar. Whether the table holds no row to change: default TablaVacia. Modify
    // mode: the edits from the row; default: the edits' columns. Insert mode: everything cleared;
    // default: the edits. Called with the editor alive.
    virtual bool SinFilas() const;
    virtual void LlenarDesdeFila(int fila);
    virtual void LimpiarTodo() { LimpiarEdits(); }
    // After a row was written (FilaEdicion is that row): totals and the like. Default: nothing.
    virtual void TrasEscribir(int fila);
    // The limit was met by an accept made in insert mode. Default: the message, the last row
    // becomes current and Refrescar puts the window in modify mode on it.
    virtual void LimiteAlInsertar();
    // The limit is met after an accept in modify mode: no message; the last row becomes current
    // and Refrescar shows it in modify mode.
    void LimiteAlModificar();
    // The last step of an accept (`limite`: the accept met the limit). Default: nothing.
    virtual void TrasAceptar(bool limite);

    void PonerModo(bool modificar);
    QStringList Valores() const;
    void PonerValores(const QStringList &valores);
    void LimpiarEdits();
    void Enfocar(const QString &campo);
    void Informar(const QString &texto);
    // Adds a labelled widget below the edits (owned by the window).
    void AnadirFila(const QString &rotulo, QWidget *widget);

    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void AbrirCalendario(const QString &campo);

    QPointer<TFPrincipal> m_editor;
    const DefinicionEditorFila &m_definicion;
    QString m_tabla;
    int m_filaEdicion = -1;
    QGridLayout *m_rejilla = nullptr;
    QPushButton *m_aceptar = nullptr;
    QPushButton *m_salir = nullptr;
    bool m_comprobando = false;
};
