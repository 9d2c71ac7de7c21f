#pragma once

// Lets the button core draw the themed style's push-button bevel with the running widget
// style. Installing it more than once is harmless.
void installWidgetStyleBevel();
