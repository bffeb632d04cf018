#pragma once

#include <QString>

namespace rs {

// The web addresses the programs open. One place, so the preferences can offer them as settings.
namespace web {

// The Internet Movie Database's title search page: the query text follows the "q=".
inline const QString imdbSearchPage = QStringLiteral("https://www.imdb.com/find?q=");
// The product's page for updates (Help, "Check internet for updates...").
inline const QString updatePage = QStringLiteral("https://reelshelf.example.org/updates/");
// The product's home page, offered when no browser could be started.
inline const QString homePage = QStringLiteral("https://reelshelf.example.org/");

} // namespace web
} // namespace rs
