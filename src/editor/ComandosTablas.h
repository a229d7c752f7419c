#pragma once
// The commands of the editor's ten tables (fifteen grids with the six group grids): the insert,
// change and delete buttons, Enter and releasing Delete, double click, mouse press, the pop-up
// menus PopupMenu1 (every table but the group grids) and PopupMenu2 (group grids), the row limits,
// and the row editors (created on first use from RegistroEditoresFila, owned by the editor's
// window, closed when the editor closes). The rules are widget-free (formulario/TablasFormulario,
// GruposFormulario, MaterialesAlquiler); this object forwards the user's events to them and keeps
// the rental store while the editor lives.
//
// Commands raise ErrorVelmoran (an unreadable amount in a total); the slots run them through
// EjecutarComando. Messages go through the editor's InterfazUsuario.
#include "formulario/MaterialesAlquiler.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class EditorFila;
class QMenu;
class QTableWidget;
class TFPrincipal;

class ComandosTablas : public QObject {
    Q_OBJECT
public:
    // Hooks into the editor's grid widgets (which must exist).
    explicit ComandosTablas(TFPrincipal &editor);
    ~ComandosTablas() override; // destroys the row editors

    // A button of a table command; false when `boton` is none.
    bool Pulsar(const QString &boton);

    void Insertar(const QString &tabla);
    void Modificar(const QString &tabla);
    void Borrar(const QString &tabla);

    // The row editor of a table (a group grid: the groups'), created when `crear` and registered;
    // else nullptr.
    EditorFila *EditorDe(const QString &tabla, bool crear);
    // Hides every row editor (the editor is closing).
    void CerrarEditores();
    // Hides the row editor of each table on editor page `pagina` (the page is being left).
    void CerrarEditoresDePagina(int pagina);

    // Totals and widths after a load; after a row editor wrote a row.
    void TrasCarga();
    void TrasCambio(const QString &tabla);

    MaterialesAlquiler &Materiales() { return m_materiales; }
    QMenu *PopupMenu1() const { return m_menu1; }
    QMenu *PopupMenu2() const { return m_menu2; }
    // The table the pop-up menus act on (the one last asked for them).
    void EstablecerTablaMenu(const QString &tabla) { m_tablaMenu = tabla; }

    // The group grid the change and delete of the groups act on: the group grid last pressed or
    // focused, else the groups row editor's current grid, else Sgrupos1.
    QString GridGruposActual() const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QTableWidget *Widget(const QString &tabla) const;
    void Preparar(const QString &tabla);
    void Pulsacion(const QString &tabla, QTableWidget *t, const QPoint &pos);
    void ClickGrupo(const QString &grid);
    void ModificarGrupo();
    void InsertarGrupo();
    void BorrarGrupo();
    bool MoverGrupo(const QString &grid, bool derecha);
    void MostrarMenu(const QString &tabla, const QPoint &pos);

    TFPrincipal &m_editor;
    MaterialesAlquiler m_materiales;
    QHash<QString, QPointer<EditorFila>> m_editores;
    QHash<const QObject *, QString> m_tablas; // grid widget or its viewport -> table
    QString m_tablaMenu;
    QString m_ultimoGrupo; // the group grid last pressed or focused
    QMenu *m_menu1 = nullptr;
    QMenu *m_menu2 = nullptr;
};
