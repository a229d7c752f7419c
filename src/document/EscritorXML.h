#pragma once
// The byte-exact writer of application documents (QDomDocument's serializer indents and chooses
// its own escapes, so it cannot give the stored layout).
//
// Layout: the element and everything under it on one line, no indentation, no blanks between
// elements; an element with neither text nor children is written <x/>. In text, '&', '<' and '>'
// are written &amp; &lt; &gt;, a carriage return &#13; (so it survives a read), and every
// character above U+00FF as a decimal character reference (&#8364; for the euro sign). Every other
// character is its ISO-8859-1 byte. Nothing is dropped: a character that XML cannot carry at all
// (control characters other than tab and line feed, unpaired surrogates, U+FFFE, U+FFFF) raises
// ErrorVelmoran naming the element, so no file is written that could not be read back.
#include <QByteArray>

class NodoXML;

// Appends the serialisation of `nodo` to `salida` (ISO-8859-1 bytes).
void EscribirElementoXML(const NodoXML &nodo, QByteArray &salida);
