#pragma once
// Dates between the form's display format "dd/mm/yyyy" and the document's "yyyy-mm-dd". The
// reading rules are fixed here and never taken from the process locale.
#include <QDate>
#include <QString>

// Reads day/month/year: numbers separated by '/' (the text's '-' count as '/' when it holds
// exactly two); day and month of one or two digits; a year of one to four digits, where one or
// two digits fall in the hundred years that start 50 years before the current year; only day and
// month take the current year; blanks before each number and at the end are ignored (a
// blank before a separator is not); the day must exist. Raises ErrorConversion otherwise.
QDate TextoAFecha(const QString &texto);
// As TextoAFecha with `hoy` standing for the current date.
QDate TextoAFecha(const QString &texto, const QDate &hoy);

// "18_11_2009": every '_' becomes '/', then read in day/month/year order. Raises ErrorConversion.
QDate TextoGuionBajoAFecha(const QString &texto);

// "dd/mm/yyyy". Raises ErrorVelmoran for an invalid date.
QString FechaATexto(const QDate &fecha);

// "dd/mm/yyyy" to "yyyy-mm-dd"; empty gives empty; raises ErrorConversion for a text that is not
// a date.
QString FechaFormularioAXML(const QString &texto);
// "yyyy-mm-dd" to "dd/mm/yyyy"; empty gives empty; a text that is not such a date is answered
// unchanged.
QString FechaXMLAFormulario(const QString &texto);

// Empty is valid. A readable date is written back as FechaATexto (1-2-2003 becomes 01/02/2003)
// and is valid from 01/01/1900 on; an unreadable text is not valid and stays unchanged.
bool EsFechaValida(QString &texto);
// As EsFechaValida with `hoy` standing for the current date.
bool EsFechaValida(QString &texto, const QDate &hoy);
