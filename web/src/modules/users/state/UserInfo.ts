/** What the page knows of a user to show who did what (the server's user information record). */
export interface UserInfo {
  Id: string;
  GroupId: number | null;
  Username: string | null;
  Email: string | null;
  LastLoginAt: string | null;
  IsConnected: boolean;
}
