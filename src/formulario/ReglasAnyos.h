#pragma once
// The year windows of the editor: the reference year (UpDown1) and the four blocks of year
// columns (financial block A with the turnover block B on page 11, rental on page 16, experience
// on page 17, yearly works on page 19). Each block shows consecutive years from its first year.
// What the user typed under a year is kept by year in caches that live with the editor, so moving
// the window away and back brings the values back; nothing of the caches is stored in the file.
//
// Nothing here raises (but the rental table hook, see actualizarTablaAlquiler); handlers refuse a
// first year outside their up-down's bounds silently.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class FormModel;

// Fifty slots of (year, values).
class CacheAnyos {
public:
    static constexpr int kRanuras = 50;
    // The slot (1..50) holding the year, else the first empty one; -1 for an empty year or a full cache.
    int BuscarAnyo(const QString &anyo) const;
    // Stores the values under the year (nothing when BuscarAnyo answers -1).
    void Guardar(const QString &anyo, const QStringList &valores);
    // The values stored under the year; false when there are none (empty slots are not taken).
    bool Recuperar(const QString &anyo, QStringList &valores) const;
    // For caches of table columns (one value per row): a removed row leaves every slot, an
    // emptied row is emptied in every slot. Slots without that value are left alone.
    void QuitarValor(int indice);
    void VaciarValor(int indice);

private:
    struct Ranura {
        QString anyo;
        QStringList valores;
    };
    std::array<Ranura, kRanuras> m_ranuras;
};

class VentanasAnyos {
public:
    // `totalesObras` recomputes the yearly-works row totals and sums; `totalesFondos` the
    // net-worth totals of page 11.
    VentanasAnyos(FormModel &modelo, std::function<void()> totalesFondos, std::function<void()> totalesObras);

    // UpDown1: the new reference year. With `soloPagina` only the block of `pagina` moves. Answers
    // whether UpDown1 takes the year.
    bool Referencia(int anyo, bool soloPagina, int pagina);
    // The block handlers: the block's new first year; false when refused.
    bool BloqueA(int primero);
    void BloqueB(int primero);
    bool Alquiler(int primero);
    bool Experiencia(int primero);
    bool Obras(int primero);

    // Leaving page 11, 16 or 19 stores its columns.
    void SalirPagina(int pagina);
    // After a load or the first display: every block's empty year boxes continue the first year,
    // the up-downs take the shown years without running a handler, and every column is stored.
    void Ajustar();

    // Store the shown columns of one block in its cache (the handlers do so before they move).
    void GuardarFinanzas();
    void GuardarNegocio();
    void GuardarObras();
    void GuardarExperiencia();
    void GuardarAlquiler();

    // Set while a year box forwards its year to its up-down: the handlers then store nothing.
    bool guardia = false;
    // True while positions are set without running the handlers.
    bool Silencio() const { return m_silencio; }

    CacheAnyos financiero, negocio, obras, experiencia, alquiler;
    // Run last by the rental handler with the window's last year: brings the rental table to
    // the new window. May raise what it raises.
    std::function<void(int ultimo)> actualizarTablaAlquiler;

private:
    bool Dentro(const char *contador, int primero) const;

    FormModel &m_modelo;
    std::function<void()> m_totalesFondos, m_totalesObras;
    bool m_silencio = false;
};

// The twelve financial fields of column n (1..3), in the order of the financial cache.
QStringList CamposFinancieros(int columna);
// The three terms of the net-worth total of column n.
QStringList TerminosTotal(int columna);
