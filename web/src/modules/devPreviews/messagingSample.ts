// The messaging preview's fixed sample: three people, a few conversations, and the thread of
// the one group conversation, whose messages point at demo records.

export interface Participant {
  id: string;
  firstName: string;
  initials: string;
  color: string;
}

export type MessageSegment =
  | { kind: 'text'; text: string }
  | { kind: 'quotation' | 'client' | 'article' | 'technician'; endpoint: string; id: string; label: string; subtitle?: string };

export interface SampleMessage {
  id: string;
  author: string;
  time: string;
  segments: MessageSegment[];
}

export interface SampleConversation {
  id: string;
  title: string;
  initials: string;
  color: string;
  preview: string;
  time: string;
  unread: number;
  online: boolean;
  group: boolean;
  members: string[];
}

export const PARTICIPANTS: readonly Participant[] = [
  { id: 'me', firstName: 'Moi', initials: 'MO', color: '#4f46e5' },
  { id: 'lea', firstName: 'Léa', initials: 'LB', color: '#db2777' },
  { id: 'marc', firstName: 'Marc', initials: 'MR', color: '#059669' },
];

export const GROUP_CONVERSATION_ID = 'suivi-devis';

export const CONVERSATIONS: readonly SampleConversation[] = [
  { id: GROUP_CONVERSATION_ID, title: 'Suivi devis', initials: 'SD', color: '#64748b', preview: 'Marc : je passe chez le client jeudi', time: '10:42', unread: 2, online: false, group: true, members: ['me', 'lea', 'marc'] },
  { id: 'lea', title: 'Léa Bernard', initials: 'LB', color: '#db2777', preview: 'Merci pour le planning !', time: '09:15', unread: 0, online: true, group: false, members: ['me', 'lea'] },
  { id: 'marc', title: 'Marc Roux', initials: 'MR', color: '#059669', preview: 'Pièce reçue au dépôt', time: 'hier', unread: 1, online: false, group: false, members: ['me', 'marc'] },
];

export const SAMPLE_MESSAGES: readonly SampleMessage[] = [
  { id: 'm1', author: 'lea', time: '10:30', segments: [{ kind: 'text', text: 'Le client a validé le devis ' }, { kind: 'quotation', endpoint: 'quotation', id: 'demo-quotation', label: 'D-2026-017', subtitle: 'Remplacement chaudière' }, { kind: 'text', text: ' ce matin.' }] },
  { id: 'm2', author: 'lea', time: '10:31', segments: [{ kind: 'text', text: 'Il faut commander ' }, { kind: 'article', endpoint: 'article', id: 'demo-article', label: 'Chaudière murale 24 kW' }, { kind: 'text', text: '.' }] },
  { id: 'm3', author: 'marc', time: '10:40', segments: [{ kind: 'text', text: 'Je passe chez ' }, { kind: 'client', endpoint: 'client', id: 'demo-client', label: 'DUPONT Jean', subtitle: 'Lyon' }, { kind: 'text', text: ' jeudi avec ' }, { kind: 'technician', endpoint: 'technician', id: 'demo-technician', label: 'Paul' }, { kind: 'text', text: '.' }] },
  { id: 'm4', author: 'me', time: '10:42', segments: [{ kind: 'text', text: 'Parfait, merci à vous deux.' }] },
];
