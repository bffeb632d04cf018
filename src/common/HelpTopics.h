#pragma once

#include <QList>
#include <QString>

namespace rs::help {

// The help pages: one per topic number, "topic<number>.html" in the program folder's help folder.
struct Topic {
    int number;
    const char* title;
};
// In the order of the viewer's contents.
QList<Topic> topics();
QString topicTitle(int topic);

// The index: keywords and the topic each leads to.
struct Keyword {
    const char* word;
    int topic;
};
QList<Keyword> keywords();

// The topic F1 opens in each window, by the window's object name.
struct WindowTopic {
    const char* window;
    int topic;
};
QList<WindowTopic> windowTopics();
// 0 for a window without a topic of its own.
int topicOf(const QString& window);

// The help folder of a program folder.
QString folderOf(const QString& programFolder);
QString pageName(int topic);

} // namespace rs::help
