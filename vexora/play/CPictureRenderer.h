// Where a played source's picture is rendered. The platform's classic video renderer is the first
// choice wherever it takes the picture (straight or decoded): it draws into the caller's window
// wherever it runs, where a mixing renderer, the graph's own first choice for some pictures
// (uncompressed 32-bit ones among them), leaves that window black on some displays. An
// uncompressed picture that reaches no renderer as it is but is one the toolkit's colour converter
// takes (RGB555, say, which some platforms' renderers refuse) goes through the converter as 24-bit
// RGB.
#pragma once

#include <streams.h>

class CPictureRenderer
{
public:
    explicit CPictureRenderer(IGraphBuilder* pGraph) : m_pGraph(pGraph) {}

    // Renders the stream, its picture to the classic renderer where it takes it and to the graph's
    // own choice otherwise.
    HRESULT RenderToClassic(IPin* pPin) const;
    // Renders the stream through the colour converter when the converter takes its type; without
    // the converter again when that fails too.
    HRESULT RenderThroughConverter(IPin* pPin, const CMediaType& type) const;

private:
    IGraphBuilder* m_pGraph;
};
