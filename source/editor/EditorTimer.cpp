#include "editor/VantrelAudioProcessorEditor.h"

void VantrelAudioProcessorEditor::timerCallback()
{
    // The gate display and the host tempo show values that are not tracked: repaint them every tick.
    repaint (gateDisplayArea);
    repaint (getWidth() - 150, 0, 150, 70);
}
