/** The public map search page the address banners open (it takes `api=1` and a free-text or coordinate `query`). */
export const MAP_SEARCH_URL = 'https://www.google.com/maps/search/';
