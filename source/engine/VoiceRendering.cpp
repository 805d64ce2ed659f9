/*
 * Mixes each drum's two voices into that drum's channel of the drum bus over one span of samples.
 */
#include "processor/VantrelAudioProcessor.h"

void VantrelAudioProcessor::renderVoices (int startSample, int numSamples)
{
    if (numSamples <= 0)
        return;

    jassert (startSample >= 0 && startSample + numSamples <= drumBus.getNumSamples());

    for (int drum = 0; drum < numDrums; ++drum)
    {
        auto* channel = drumBus.getWritePointer (drum, startSample);
        for (int k = 0; k < 2; ++k)
        {
            auto& voice = voices[(size_t) (2 * drum + k)];
            // Only ever set here, never cleared; it is read before addTo, so a voice that ends
            // within this span still marks its drum.
            drumVoiced[(size_t) drum] = drumVoiced[(size_t) drum] || voice.active;
            voice.addTo (channel, numSamples);
        }
    }
}
