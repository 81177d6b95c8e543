/** The file an exported theme is proposed as: its name, runs of white space as "-", lower case. */
export function themeFileName(name: string): string {
  return `${name.replace(/\s+/g, '-').toLowerCase()}.json`;
}
