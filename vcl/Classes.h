#pragma once

#include <QObject>

// The base names of the platform's object model. Every component is a QObject;
// the owner of a component is the object that destroys it.
using TObject = QObject;
using TComponent = QObject;
