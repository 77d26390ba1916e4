#pragma once
#include "CourseModel.h"

// Generated courses and dictionaries of any size, for benchmarks and load tests. The same
// arguments always give the same content.
namespace CourseFixtures {
// A course of sentenceCount sentences (at least one), sentencesPerLesson to a lesson and
// lessonsPerBook lessons to a book; every third sentence has a note; marks are filled in.
Course generatedCourse(int sentenceCount, int sentencesPerLesson = 10, int lessonsPerBook = 20);
// A dictionary of wordCount distinct words ("word1", "word2", ... with some contractions), each
// with a phonetic, a meaning and, for every other word, an example.
QVector<DictionaryEntry> generatedDictionary(int wordCount);
}
