#pragma once
// The editor window for the keyboard and for screen readers. Built once per editor (a child of
// it) after its pages exist:
//  - every control gets its accessible name and description (formulario/NombresAccesibles), the
//    pages, the page pictures and the reference-year controls theirs; a year column's name follows
//    its year field;
//  - Tab walks the page on screen in reading order (formulario/OrdenLectura), from the tab row to
//    the first field; read-only fields are left out (disabled ones Qt skips), the scroll boxes
//    take no stop of their own;
//  - keys: Ctrl+PgDn / Ctrl+PgUp and Ctrl+Tab / Ctrl+Shift+Tab change page, Alt+1..9 go to a
//    printed page, "Ir a la página…" asks for one; a page entered so puts the focus on its first
//    field; Insert in a grid inserts a row (Enter changes, Delete deletes, as before); arrows move
//    the reference year when its up-down has the focus.
// Names and orders are computed once per layout file and kept. Nothing here raises: the page
// commands run through EjecutarComando.
#include <QHash>
#include <QObject>
#include <QStringList>

class TFPrincipal;

class TeclasEditor : public QObject {
    Q_OBJECT
public:
    explicit TeclasEditor(TFPrincipal &editor);

    // The visible page after or before the current one (wrapping), and the page of a printed page
    // number ("Pág. 16-17" answers 16 and 17); -1 when there is none.
    void PaginaSiguiente(int paso);
    void IrAPaginaImpresa(int numero);
    static int IndiceDePaginaImpresa(int numero);
    // Asks for a printed page number and goes there.
    void PreguntarPagina();
    // Puts the focus on the first control of the page on screen that takes it.
    void EnfocarPrimero();
    // The reading order of a page of this editor's kind (layout names; the year controls first).
    QStringList Orden(int pagina) const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Nombrar();
    void NombrarAnyo(const QString &campo);
    void OrdenarPagina(int pagina);
    void Atajos();

    TFPrincipal &m_editor;
    QHash<QString, QString> m_nombreBase; // field -> name without its year
    QHash<QString, QStringList> m_columnasAnyo; // year field -> the fields of its column
    QHash<QString, QString> m_anyoDe; // field -> its year field
    QHash<QString, QString> m_descripcionBase;
};
