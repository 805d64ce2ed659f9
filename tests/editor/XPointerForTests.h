#pragma once

// Moves the X pointer to the bottom-left corner of the screen, below a 1440 x 1000 window standing at
// the top left: no control of the editor is hovered, so no tooltip or highlight enters a screenshot.
void movePointerBelowTheEditor();
