#pragma once
#include <functional>

class QWidget;

// Runs the function on the event loop as soon as the window's first paint has been handed to the
// display (at the next turn of the loop when there is no window, or when the window goes away
// unpainted): what start-up leaves for later begins once the learner sees the window.
void AfterFirstPaint(QWidget *window, std::function<void()> then);
