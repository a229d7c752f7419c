/*
 * Holds the element tables of the application document as X-macros. Each table takes a macro X and
 * expands it once per entry, in the order listed. A caller defines X for one job (a member, an
 * accessor, a write step or a read step), passes it to a table, and gets that job for every
 * element in written order. The tables are independent lists, so a name such as nombre, fecha or
 * coddivisa may appear in several of them. Within one table no name repeats, so an X that declares
 * one member per entry yields distinct members. In the scalar table of soli, ab is the only ENTERO
 * entry; every other entry is TEXTO.
 */
#pragma once
// The element tables of the application document <solicitud>, each in written order.
// They drive the typed view of UXMLsolicitud.h (one accessor pair per entry) and the lists of
// names it answers. Element names are case-sensitive: experiencia_B and lexperiencia_B carry a
// capital B.

// clang-format off
// (laid out by hand as tables: the formatter would turn them into a staircase)

// Scalar children of soli in written order; the second argument is the accessor kind
// (TEXTO: text; ENTERO: integer).
#define VELMORAN_ESCALARES_SOLI(X)                                                                           \
    X(codsoli, TEXTO)          X(codtipo, TEXTO)          X(ab, ENTERO)              X(nombre, TEXTO)        \
    X(domicilio, TEXTO)        X(cp, TEXTO)               X(poblacion, TEXTO)        X(telf, TEXTO)          \
    X(movil, TEXTO)            X(fax, TEXTO)              X(correoe, TEXTO)          X(nif, TEXTO)           \
    X(ncomercial, TEXTO)       X(inicio, TEXTO)           X(via, TEXTO)              X(pais, TEXTO)          \
    X(registro, TEXTO)         X(regpob, TEXTO)           X(tomo, TEXTO)             X(sec, TEXTO)           \
    X(libro, TEXTO)            X(hoja, TEXTO)             X(folio, TEXTO)            X(inscripcion, TEXTO)   \
    X(csocial, TEXTO)          X(reservas, TEXTO)         X(prvez, TEXTO)            X(jsca, TEXTO)          \
    X(age, TEXTO)              X(aca, TEXTO)              X(indicual, TEXTO)         X(provincia, TEXTO)     \
    X(repnom, TEXTO)           X(repnif, TEXTO)           X(repcal, TEXTO)           X(clasif, TEXTO)        \
    X(firma, TEXTO)            X(lugar, TEXTO)            X(fecha, TEXTO)            X(dni, TEXTO)           \
    X(cescritura, TEXTO)       X(art20, TEXTO)            X(fart20, TEXTO)           X(ley53, TEXTO)         \
    X(crecip, TEXTO)           X(represen, TEXTO)         X(apoder, TEXTO)           X(canuales, TEXTO)      \
    X(canuales2, TEXTO)        X(cseguro, TEXTO)          X(certif, TEXTO)           X(faeat, TEXTO)         \
    X(fss, TEXTO)              X(fconshda, TEXTO)         X(fccaa, TEXTO)            X(autorizajunta, TEXTO) \
    X(autorizajunta1, TEXTO)   X(autorizajunta2, TEXTO)   X(autorizajunta3, TEXTO)   X(cuan1, TEXTO)         \
    X(cuan2, TEXTO)            X(is1, TEXTO)              X(ip1, TEXTO)              X(ip2, TEXTO)           \
    X(ip3, TEXTO)              X(rnominal, TEXTO)         X(buenaej, TEXTO)          X(dnis, TEXTO)          \
    X(opter, TEXTO)            X(declar, TEXTO)           X(autoriz, TEXTO)          X(cert2, TEXTO)         \
    X(otrosdoc, TEXTO)         X(rindustrial, TEXTO)      X(hojas, TEXTO)            X(ahojas, TEXTO)        \
    X(mhojas, TEXTO)           X(objsocial, TEXTO)        X(origen, TEXTO)           X(codorg, TEXTO)        \
    X(importecobertura, TEXTO) X(obs, TEXTO)

// Scalar children of soli that belong to the schema only: accessors, never written nor read.
#define VELMORAN_ESQUEMA_SOLI(X) X(remision) X(bastanteo) X(is2) X(clasi2) X(certclasi)

// Section children of soli in written order (after every scalar), with their classes.
#define VELMORAN_SECCIONES_SOLI(X)                                                               \
    X(lsubgrupo, TXMLLsubgrupoType)                X(capital, TXMLCapitalType)                   \
    X(iae, TXMLIaeType)                            X(ctacotiza, TXMLCtacotizaType)               \
    X(escritura, TXMLEscrituraType)                X(administra, TXMLAdministraType)             \
    X(orgadmon, TXMLOrgadmonType)                  X(apoderado, TXMLApoderadoType)               \
    X(direccion, TXMLDireccionType)                X(finanzas, TXMLFinanzasType)                 \
    X(finanzasb, TXMLFinanzasbType)                X(ptecnico, TXMLPtecnicoType)                 \
    X(padmin, TXMLPadminType)                      X(personal, TXMLPersonalType)                 \
    X(personal_anexo, TXMLPersonal_anexoType)      X(astecni, TXMLAstecniType)                   \
    X(maquinaria, TXMLMaquinariaType)              X(maquinaria_anexo, TXMLMaquinaria_anexoType) \
    X(malquiler, TXMLMalquilerType)                X(experiencia, TXMLExperienciaType)           \
    X(experiencia_B, TXMLExperiencia_BType)        X(obras, TXMLObrasType)

// The two children of the version element. FicheroSolicitud.cpp reads them back through
// Get_versionproy, which must begin with the program's name, and Get_versionform, whose difference
// from the current form version only warns.
#define VELMORAN_VERSION(X) X(versionform) X(versionproy)

// Row children in written order; *_ESQUEMA: children of the schema only, never written.
#define VELMORAN_REG_LSUBGRUPO(X) X(tipo) X(codgrupo) X(codsubgr)
// For example, expanding this table with an X that prints its argument gives nombre, nif and
// porcentaje in that order, which is the order in which the children of a capital row are written.
#define VELMORAN_REG_CAPITAL(X) X(nombre) X(nif) X(porcentaje)
#define VELMORAN_REG_IAE(X) X(codiae) X(epigrafe) X(fecha) X(descripcion)
#define VELMORAN_REG_CTACOTIZA(X) X(codcotiza) X(numcta) X(del) X(al)
#define VELMORAN_REG_ESCRITURA(X) X(codescri) X(deescri) X(feescri)
// The relative order of the entries is the written order, so inserting a name in the middle of a
// table moves every later child in the written file.
#define VELMORAN_REG_ADMINISTRA(X) X(codadmin) X(apellidos) X(nombre) X(cargo) X(nif)
#define VELMORAN_REG_ORGADMON(X) X(codorg) X(deorg)
#define VELMORAN_REG_APODERADO(X) X(codapo) X(apellidos) X(nombre) X(nif) X(fescrit)
// Kept apart from VELMORAN_REG_APODERADO. An X applied only to that table never reaches cargo,
// while one applied to both tables also produces the schema-only accessor.
#define VELMORAN_REG_APODERADO_ESQUEMA(X) X(cargo)
#define VELMORAN_REG_DIRECCION(X) X(coddire) X(apellidos) X(nombre) X(cargo) X(nif)
// The line breaks only lay out the table. The expansion is one list of fourteen entries, with ano
// first.
#define VELMORAN_REG_FINANZAS(X)                                                                                       \
    X(ano)                                                                                                             \
    X(coddivisa) X(capsus) X(primemi) X(resre) X(res) X(reejer) X(pergan) X(divacuen) X(accprop) X(otrosinstrumentos)  \
        X(fondospropios) X(ajustescambio) X(subvenciones)
#define VELMORAN_REG_FINANZASB(X) X(ano) X(coddivisa) X(ingresos) X(obrassub)
#define VELMORAN_REG_FINANZASB_ESQUEMA(X) X(contratos)
#define VELMORAN_REG_PTECNICO(X) X(codptec) X(trabaj) X(grupo) X(exper)
#define VELMORAN_REG_PADMIN(X) X(codadm) X(categoria) X(empleados) X(grupocotizacion)
#define VELMORAN_REG_PADMIN_ESQUEMA(X) X(ano)
#define VELMORAN_PERSONAL(X) X(encargados) X(obreros) X(total) X(notecnicos)
// Eleven entries in one list. The one- and two-letter names are element names like any other and
// keep their case.
#define VELMORAN_REG_PERSONAL_ANEXO(X)                                                                                 \
    X(tipo) X(ipf) X(naf) X(apellidos) X(nombre) X(gc) X(o) X(ocupacion) X(codigoocupacion) X(experiencia) X(titulacion)
#define VELMORAN_REG_ASTECNI(X) X(denomina) X(especializa) X(fecha) X(contrato)
#define VELMORAN_REG_ASTECNI_ESQUEMA(X) X(codastec)
#define VELMORAN_REG_MAQUINARIA(X)                                                                                     \
    X(codmaq) X(codstmaq) X(codtimaq) X(modelo) X(unidades) X(adquisicion) X(actual) X(coddivisa)
// potencia, capacidad and rdto follow the same split as the other *_ESQUEMA tables: they are
// present for access and absent from writing.
#define VELMORAN_REG_MAQUINARIA_ESQUEMA(X) X(potencia) X(capacidad) X(rdto)
#define VELMORAN_REG_MAQUINARIA_ANEXO(X)                                                                               \
    X(id) X(grupo) X(subgrupo) X(unidades) X(modalidad) X(descripcion) X(fabricacion) X(adquisicion) X(precio) X(valor)
// Scalars of reg_malquiler, reg_experiencia and reg_experiencia_B; their nested collection
// (lmalquiler, lexperiencia, lexperiencia_B) follows them.
#define VELMORAN_REG_MALQUILER(X) X(codmalq) X(ano) X(alquiler) X(coddivisa)
// Children of each lmalquiler entry nested in a malquiler row. coddivisa and tipo also appear in
// other tables; each table is expanded on its own.
#define VELMORAN_REG_LMALQUILER(X) X(codlmalq) X(empresa) X(importe) X(coddivisa) X(tipo) X(unidades)
// Twelve entries with codexp first. tipo, codgrupo and codsubgr also make up the lsubgrupo row
// table, so X code shared by several tables must not assume a name belongs to only one of them.
#define VELMORAN_REG_EXPERIENCIA(X)                                                                                    \
    X(codexp)                                                                                                          \
    X(tipo) X(codgrupo) X(codsubgr) X(obras) X(entidad) X(importe) X(coddivisa) X(cert) X(imp_trabajos)                \
        X(dur_trabajos) X(imp_anual)
// Children of the lexperiencia entries nested in each experiencia row.
#define VELMORAN_REG_LEXPERIENCIA(X) X(codlexp) X(ano) X(importe) X(coddivisa)
#define VELMORAN_REG_EXPERIENCIA_B(X) X(codgrupo) X(codsubgr) X(max_anual)
// The _B tables pair up as the plain ones do: this table lists the children of the lexperiencia_B
// entries nested in each experiencia_B row.
#define VELMORAN_REG_LEXPERIENCIA_B(X) X(ano) X(importe) X(cert_implicados) X(max_ponderado)
// Seven entries, written in this order for each obras row.
#define VELMORAN_REG_OBRAS(X) X(ano) X(admon) X(particular) X(total) X(addivisa) X(padivisa) X(todivisa)
// clang-format on
