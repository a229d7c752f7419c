#pragma once
// The row editors of the activity tables, on EditorFila: average staff (Spadmin), machinery
// (Smaquinaria), rented machinery (Smateriales) and the works carried out (Sexperiencia). Their
// edits are the definitions of formulario/ReglasActividad; the rules of the fields and of the
// rows are there too. The groups editor is TFgrupos.h. Nothing raises to the caller.
#include "EditorFila.h"

#include <QSet>

#include <memory>

class LectorIni;
class ListaClavesWidget;
class QComboBox;
class QLabel;

// What the four share: a row is empty when its cells 0 and 1 are (ReglasActividad), amount edits
// that show "0" and keep the focus when their text is not an amount, and this accept: the edits'
// checks again, the required edits in order, the editor's own checks, the row written (appended
// to a non-empty table), the editor's totals, the edits cleared after an insert, the limit.
class EditorActividad : public EditorFila {
    Q_OBJECT
public:
    EditorActividad(TFPrincipal &editor, const DefinicionEditorFila &definicion);

    void BaceptarClick() override;
    bool SalidaCampo(const QString &campo) override;

protected:
    // Before the required edits: false stops the accept (the editor told the user why).
    virtual bool AntesDeAceptar() { return true; }
    // After the required edits: false stops the accept (duplicates, value against cost …).
    virtual bool ComprobarFila() { return true; }
    // The cells written, by column; default: the edits' columns.
    virtual QList<QPair<int, QString>> CeldasFila() const;
    // The empty-table rule of the activity tables (TablaActividadVacia).
    bool SinFilas() const override;
    bool Obras() const;
    bool EsImporte(const QString &campo) const;
    // The message of an empty required edit, naming it by its label, and the focus on it.
    void FaltaCampo(const QString &campo);
    // True while an accept checks the amount edits again (computed fields wait for the end).
    bool Comprobando() const { return m_comprobando; }

private:
    bool m_comprobando = false;
};

class TFefectivos : public EditorActividad {
    Q_OBJECT
public:
    explicit TFefectivos(TFPrincipal &editor);
    QComboBox *ComboTipo() const { return m_tipo; }

protected:
    bool ComprobarFila() override;
    QList<QPair<int, QString>> CeldasFila() const override;
    void LlenarDesdeFila(int fila) override;
    void LimpiarTodo() override;

private:
    QComboBox *m_tipo = nullptr;
};

class TFmaquinaria : public EditorActividad {
    Q_OBJECT
public:
    explicit TFmaquinaria(TFPrincipal &editor);
    ~TFmaquinaria() override;
    void Mostrar() override;
    bool SalidaCampo(const QString &campo) override;

protected:
    bool ComprobarFila() override;
    QList<QPair<int, QString>> CeldasFila() const override;
    void LlenarDesdeFila(int fila) override;

private:
    void CargarSubtipos();
    // The machine catalogue, read on first use and kept while the window lives. Raises
    // ErrorVelmoran when it cannot be read (it is then read again on the next use).
    const LectorIni &Catalogo();
    std::unique_ptr<LectorIni> m_catalogo;
    ListaClavesWidget *m_tipos = nullptr;
    ListaClavesWidget *m_subtipos = nullptr;
    bool m_cargando = false;
};

// Each accepted row goes to the same row of Smateriales and of its hidden copy Smateriales_aux.
class TFmateriales : public EditorActividad {
    Q_OBJECT
public:
    explicit TFmateriales(TFPrincipal &editor);
    bool SalidaCampo(const QString &campo) override;
    // Closing sorts the table by year and recomputes the rental totals.
    void BsalirClick() override;

protected:
    void LlenarDesdeFila(int fila) override;
    void LimpiarTodo() override;
    void TrasEscribir(int fila) override;

private:
    QString m_anyoAnterior;
};

class TFexperiencia : public EditorActividad {
    Q_OBJECT
public:
    explicit TFexperiencia(TFPrincipal &editor);
    void Mostrar() override;
    bool SalidaCampo(const QString &campo) override;

    ListaClavesWidget *Grupos() const { return m_grupos; }
    ListaClavesWidget *Subgrupos() const { return m_subgrupos; }
    QLabel *RotuloAnyo(int k) const;

protected:
    bool AntesDeAceptar() override;
    bool ComprobarFila() override;
    QList<QPair<int, QString>> CeldasFila() const override;
    void TrasEscribir(int fila) override;

private:
    void MostrarAnyos();
    // Eimp_trabajos and Eimp_ejecutado from the year fields and the duration; false (the message
    // shown, the focus on the field at fault) when they cannot be computed.
    bool Calcular();
    ListaClavesWidget *m_grupos = nullptr;
    ListaClavesWidget *m_subgrupos = nullptr;
};
