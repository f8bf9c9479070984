/*
 * Holds the colours, fonts and names of the shipped themes as one constant table, built on the
 * first call of builtinThemes() and handed out by reference from then on. Toolkit::loadThemes
 * walks it in order, and the Toolkit constructor copies its first record for the fallback theme,
 * so the table must not be empty.
 */
#include "engine/ui/Theme.h"

namespace kal::ui {

namespace {
// Lets the table give colour channels as whole numbers from 0 to 255.
Color c(int r, int g, int b) { return Color::rgb255(r, g, b); }
}  // namespace

const std::vector<ThemeRecord>& builtinThemes() {
    // The lambda runs once, so the reference returned stays good for the rest of the program.
    // Members a record leaves out keep the defaults of ThemeRecord, such as frameSize 40 and
    // disabledAlpha 0.5. Those that are named must come in the order the struct declares them.
    static const std::vector<ThemeRecord> themes = [] {
        Color grey = c(100, 100, 100), pale = c(150, 150, 150), white = c(255, 255, 255);
        return std::vector<ThemeRecord>{
            ThemeRecord{
                .name = "theme_1", .font = "Georgia", .widgetText = c(250, 250, 250), .buttonText = c(250, 250, 250),
                .textFieldText = c(50, 50, 50), .bubbleText = c(245, 255, 245), .lightEdge = c(185, 195, 185),
                .switchOn = white, .tickOutline = c(0, 0, 0), .tickFill = c(200, 225, 225)},
            ThemeRecord{
                .name = "theme_2", .font = "Gill Sans", .widgetText = c(50, 50, 50), .buttonText = c(50, 50, 50),
                .textFieldText = c(0, 0, 0), .bubbleText = c(0, 0, 0), .lightEdge = c(255, 255, 255),
                .switchOn = white, .tickOutline = grey, .tickFill = pale},
            ThemeRecord{
                .name = "theme_3", .font = "Gill Sans", .widgetText = c(250, 250, 255),
                .buttonText = c(250, 250, 255), .textFieldText = c(50, 50, 50), .bubbleText = c(250, 250, 255),
                .lightEdge = c(200, 200, 200), .switchOn = white, .tickOutline = grey, .tickFill = pale},
            ThemeRecord{
                .name = "theme_4", .font = "Gill Sans", .widgetText = c(50, 50, 55), .buttonText = c(50, 50, 55),
                .textFieldText = c(50, 50, 50), .bubbleText = c(40, 50, 40), .lightEdge = c(200, 200, 200),
                .switchOn = white, .tickOutline = grey, .tickFill = pale},
            ThemeRecord{
                .name = "theme_5", .font = "Georgia", .widgetText = c(50, 50, 55), .buttonText = c(240, 240, 240),
                .textFieldText = c(50, 50, 50), .bubbleText = c(40, 50, 40), .lightEdge = c(200, 200, 200),
                .switchOn = c(142, 162, 188), .tickOutline = grey, .tickFill = pale},
        };
    }();
    return themes;
}

}  // namespace kal::ui
