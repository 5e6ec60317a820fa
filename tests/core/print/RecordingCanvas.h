#pragma once
// A canvas of fixed metrics that records what the sheet draws: every character is `charWidth`
// pixels wide and every text `lineHeight` pixels high, in every style.

#include "print/PrintCanvas.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zanor::test {

struct DrawOp {
    enum Kind { Text, Line, Fill, Frame };
    Kind kind;
    int page;
    int x1, y1, x2, y2; // Text: x, bottom
    int pen = 0;
    std::string text;
    TextStyle style = TextStyle::Regular;
};

class RecordingCanvas : public PrintCanvas {
public:
    CanvasGeometry geometry;
    int charWidth = 5;
    int lineHeight = 10;
    int failNewPageAt = 0; // the page whose start the device refuses; 0: never
    int page = 1;
    std::vector<DrawOp> ops;
    std::size_t longestText = 0; // bytes of the longest text measured or drawn

    CanvasGeometry Geometry() const override { return geometry; }
    int TextWidth(std::string_view text, TextStyle) override {
        longestText = std::max(longestText, text.size());
        int chars = 0;
        for (unsigned char c : text)
            chars += (c & 0xC0) != 0x80; // UTF-8: count code points
        return chars * charWidth;
    }
    int TextHeight(std::string_view, TextStyle) override { return lineHeight; }
    void DrawText(int x, int bottom, std::string_view text, TextStyle style) override {
        longestText = std::max(longestText, text.size());
        ops.push_back({DrawOp::Text, page, x, bottom, x, bottom, 0, std::string(text), style});
    }
    void DrawLine(int x1, int y1, int x2, int y2, int penWidth) override {
        ops.push_back({DrawOp::Line, page, x1, y1, x2, y2, penWidth, {}, {}});
    }
    void FillGrey(int left, int top, int right, int bottom) override {
        ops.push_back({DrawOp::Fill, page, left, top, right, bottom, 0, {}, {}});
    }
    void DrawFrame(int left, int top, int right, int bottom, int penWidth) override {
        ops.push_back({DrawOp::Frame, page, left, top, right, bottom, penWidth, {}, {}});
    }
    bool NewPage() override {
        if (page + 1 == failNewPageAt)
            return false;
        ++page;
        return true;
    }
};

} // namespace zanor::test
