#pragma once

#include "skin/widgets/GUIController.h"
#include "skin/widgets/ParameterController.h"

class Panel;

/** Tells the editor about the user's changes in a freshly built tree: every control of the panel and of its
    nested panels gets the editor as listener (element-configured controls first, then parameter-bound widgets,
    decorated or not). Only panels are descended into: the panel an Include hosts is a self-contained part whose
    controls report to nobody.
*/
void attachBindingContext (Panel& root,
                           GUIController::Listener& controllerListener,
                           ParameterController::Listener& parameterListener);
