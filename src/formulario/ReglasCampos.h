#pragma once
// The field rules of the editor, without widgets: what happens when the user leaves a field
// (exit rules), when a value changes (check boxes, choices, amounts), when the user picks the
// company type, and the totals and year windows. Rules act on the form model and reach the user
// through InterfazUsuario; the editor forwards exits, picks and page changes, and passes this
// object to the load as its ReglasCarga.
//
// Change rules listen to the model, so they run for every real change, whoever makes it. While a
// file is loading (FijarCargando) rules never ask, the answers of the first page are taken as
// read, and the NIF keeps its loaded value.
//
// A refused value is emptied (or set to "0" for an amount), the message is shown and the focus
// goes back to the field; the load's own exits (SalidasDeCarga) keep it instead. No rule raises for what the user typed; ComprobarAntesDeGuardar raises
// ErrorVelmoran when an amount cannot be read unambiguously (the document would get another number).
#include "MapeoSolicitud.h"
#include "ReglasAnyos.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>

class FormModel;
class InterfazUsuario;
enum class Aspecto;

// The company-name rewrite: legal forms ("S.L.", ", SL", "S. A." ...) become their short form
// wherever they stand as a word of their own; blanks around the result are removed.
QString NormalizarNombreEmpresa(const QString &nombre);

class ReglasFormulario : public QObject, public ReglasCarga {
    Q_OBJECT
public:
    // `interfaz` answers the editor's current way to the user; `interactivo` whether rules may
    // move the focus; `hoy` stands for the current date; `pagina` answers the page on screen.
    ReglasFormulario(FormModel &modelo, std::function<InterfazUsuario &()> interfaz, std::function<bool()> interactivo,
                     std::function<int()> pagina, const QDate &hoy, QObject *parent = nullptr);

    bool Cargando() const { return m_cargando; }

    // The exit rule of a field (nothing for a field without one).
    void Salida(const QString &campo);
    // The exit rules the load runs (AjusteCarga.h): they normalise what they accept and keep what
    // they refuse unchanged and unannounced (the whole-application check refuses it with the
    // rule's message). The user's exits still empty a refused value.
    void SalidasDeCarga(const QStringList &campos);
    // The user picked an item of a list (the company type's rule runs only then).
    void Eleccion(const QString &campo);
    // The page `anterior` was left.
    void SalirPagina(int anterior);
    // The year boxes of a new editor continue their first years; the net-worth totals and
    // Eobreros then show 0.
    void PrimeraPresentacion();

    // Every amount of the form must read as one number; raises ErrorVelmoran naming the first one
    // that does not. Leaves the model as it was.
    void ComprobarAntesDeGuardar() const;

    // Individual rules, also run by other rules.
    bool ComprobarImporte(const QString &campo);
    void ABChange();
    void PonerNIF(const QString &nif);
    void TotalesFondos();
    void TotalesObras();
    // The staff average of the older staff layout for the first year y0 (UDEanomed1); never refuses.
    bool PromedioPersonal(int y0);

    VentanasAnyos &Anyos() { return m_anyos; }

    // ReglasCarga
    void FijarCargando(bool cargando) override { m_cargando = cargando; }
    // The adjustment after every load (AjusteCarga.h); raises ErrorVelmoran as it does.
    void AjustarTrasCarga(const QString &versionform) override;

private:
    void AlCambiar(const QString &campo, Aspecto aspecto);
    void CasillaCambiada(const QString &campo);
    void Copias(const QString &campo);
    bool Fecha(const QString &campo);
    void Certificado(const QString &campo);
    void AnyoEjercicio(const QString &campo);
    void Nif(const QString &campo);
    void Obreros();
    void FilaObras(const QString &campo, int fila);
    void ImporteFinanciero(int columna, const QString &campo);
    void RellenarCeros(const QStringList &campos);
    void Rehusar(const QString &campo, const QString &mensaje, const QString &valor = QString());
    bool Obras() const;
    bool EmpresaSocial() const;
    void Marcar(const QString &campo, bool marcado);

    FormModel &m_modelo;
    std::function<InterfazUsuario &()> m_interfaz;
    std::function<bool()> m_interactivo;
    std::function<int()> m_pagina;
    QDate m_hoy;
    bool m_cargando = false;
    bool m_conservarRehusados = false;
    VentanasAnyos m_anyos;
};
