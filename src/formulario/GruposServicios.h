#pragma once
// The group-subgroup pairs that a services application may no longer hold (removed from the
// services classification in 2015): the row editors do not offer them and the group documents
// mark them, and the validation refuses them. Compared as exact texts (group letter, subgroup
// digit); an empty pair is not one of them. Raises nothing.
#include <QString>

bool ParNoAdmitidoServicios(const QString &grupo, const QString &subgrupo);
