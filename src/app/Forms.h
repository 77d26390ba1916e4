#pragma once

// Makes the windows of the start-up program known to the window table (frame/mdlForms.h) by their
// names; the lesson module (LessonModule.cpp) adds its own when it is loaded.
void registerForms();
