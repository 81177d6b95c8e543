// The kinds of a client's addresses and how they are drawn.
import { Contact, Receipt, Truck } from 'lucide-react';

export const CLIENT_ADDRESS_TYPE = { CONTACT: 'contact', BILLING: 'billing', DELIVERY: 'delivery' } as const;

/** The three types in their order, each with its text key, icon and colour. */
export const ADDRESS_TYPE_CONFIG = [
  { value: CLIENT_ADDRESS_TYPE.CONTACT, key: 'addresses.contacts', icon: Contact, color: 'text-info' },
  { value: CLIENT_ADDRESS_TYPE.BILLING, key: 'addresses.billing', icon: Receipt, color: 'text-warning' },
  { value: CLIENT_ADDRESS_TYPE.DELIVERY, key: 'addresses.delivery', icon: Truck, color: 'text-success' },
] as const;
